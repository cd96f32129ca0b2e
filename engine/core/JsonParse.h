#pragma once
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace engine {

// Deepest nesting of arrays and objects that any JSON text we read may have. Our own files nest a
// few dozen levels at most; code that walks a parsed document (copies, dumps, template builds)
// recurses once per level, so a deeper text from a damaged save, a content file or a driver line
// would overflow the stack long before it meant anything.
inline constexpr int kMaxJsonDepth = 256;

// The one way JSON text is read: a saved record, a driver line, an imported store, content,
// strings, configuration. Never throws. False, with `error` saying why and `out` untouched, when
// the text is not JSON, nests deeper than kMaxJsonDepth, or holds a number that no double can
// hold (1e400).
bool ParseJson(std::string_view text, nlohmann::json& out, std::string* error = nullptr);
bool ParseJson(std::string_view text, nlohmann::ordered_json& out, std::string* error = nullptr);

// How deeply `text` nests, counting only brackets outside strings; stops counting past `limit`.
// Cheap enough to run before every parse.
int JsonNestingDepth(std::string_view text, int limit = kMaxJsonDepth);

}  // namespace engine
