/*
 * Reads JSON text in two steps: a flat scan that measures how deep the brackets go, then the
 * library parse, run only if that depth is within the limit. Both ParseJson overloads share one
 * template, so they apply the same checks and report the same errors.
 */
#include "engine/core/JsonParse.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

template <typename Json>
bool Parse(std::string_view text, Json& out, std::string* error) {
    const int depth = JsonNestingDepth(text, kMaxJsonDepth);
    if (depth > kMaxJsonDepth) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    try {
        // The assignment happens only after the parse has succeeded, so a throw leaves `out` as it
        // was.
        out = Json::parse(text);
        return true;
    } catch (const nlohmann::json::exception& e) {
        // parse_error for bad syntax, out_of_range for numbers past a double's range.
        if (error) *error = e.what();
        return false;
    }
}

}  // namespace

int JsonNestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) {
                deepest = depth;
                if (deepest > limit) return deepest;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            // An unmatched closer never takes the depth below zero: "]][" still measures 1.
            --depth;
        }
    }
    return deepest;
}

bool ParseJson(std::string_view text, nlohmann::json& out, std::string* error) {
    return Parse(text, out, error);
}
bool ParseJson(std::string_view text, nlohmann::ordered_json& out, std::string* error) {
    return Parse(text, out, error);
}

}  // namespace engine
