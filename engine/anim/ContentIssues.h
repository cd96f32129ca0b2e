#pragma once
// What the clip and controller parsers share: the list of problems of one content file, each
// naming its field, so an author fixes them all in one pass. Internal to engine/anim.
#include "engine/core/JsonParse.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::animcontent {

struct Issues {
    std::string file;
    std::vector<std::string> list;
    void Add(const std::string& field, const std::string& message) {
        list.push_back(file + ": " + (field.empty() ? "" : field + ": ") + message);
    }
    // Every problem, one a line, into `error`; false when there are none.
    bool Report(std::string& error) const {
        if (list.empty()) return false;
        error.clear();
        for (const std::string& line : list) error += (error.empty() ? "" : "\n") + line;
        return true;
    }
};

inline void CheckKeys(const nlohmann::json& obj, std::initializer_list<std::string_view> allowed,
                      const std::string& field, Issues& issues) {
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            issues.Add(field.empty() ? it.key() : field + "." + it.key(), "unknown field");
}

inline std::string Index(const std::string& array, size_t i) { return array + "[" + std::to_string(i) + "]"; }

// The file's text as a JSON object; nothing, with `error` set, when it is not valid JSON or not an
// object (`what` names the kind of file: "a clip").
inline std::optional<nlohmann::json> ParseObject(std::string_view text, const Issues& issues, const char* what,
                                                 std::string& error) {
    nlohmann::json root;
    if (std::string why; !ParseJson(text, root, &why)) {
        error = issues.file + ": not valid JSON: " + why;
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = issues.file + ": " + what + " must be a JSON object";
        return std::nullopt;
    }
    return root;
}

}  // namespace engine::animcontent
