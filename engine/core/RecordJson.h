#pragma once
#include "engine/core/FieldVisitor.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Plain records (anything with a Fields method) as compact JSON: one member per field, in
// declaration order, no spaces. Used for saved records; reading ignores members it does not know
// (older or newer saves) but refuses values of the wrong type.
namespace RecordJson {

std::string Write(const std::function<void(FieldVisitor&)>& fields);
// False with `error` set when the text is not JSON or a value has the wrong type; fields that were
// read before the problem keep their new values, so callers read into a scratch copy.
bool Read(std::string_view text, const std::function<void(FieldVisitor&)>& fields, std::string* error = nullptr);

template <typename T>
std::string ToJson(T& record) {
    return Write([&](FieldVisitor& v) { record.Fields(v); });
}
template <typename T>
bool FromJson(std::string_view text, T& record, std::string* error = nullptr) {
    return Read(text, [&](FieldVisitor& v) { record.Fields(v); }, error);
}

// A bare JSON array of records or values: "[{...},{...}]" or "[1,2]".
template <typename T>
std::string ArrayToJson(std::vector<T>& items) {
    std::string wrapped = Write([&](FieldVisitor& v) { v("a", items); });
    // {"a":[...]} → [...]
    return wrapped.substr(5, wrapped.size() - 6);
}
template <typename T>
bool ArrayFromJson(std::string_view text, std::vector<T>& items, std::string* error = nullptr) {
    std::string wrapped = "{\"a\":" + std::string(text) + "}";
    std::vector<T> scratch;
    if (!Read(wrapped, [&](FieldVisitor& v) { v("a", scratch); }, error)) return false;
    items = std::move(scratch);
    return true;
}

}  // namespace RecordJson
}  // namespace engine
