#pragma once
#include <string>
#include <string_view>

namespace engine {

class World;

// Authored files under the world's content root, addressed by path without extension:
// "Maps/Map3" is <root>/Maps/Map3.json. Paths are checked so content cannot reach outside its root.
namespace Content {

// The file behind a content path, or "" with `error` set when the path is not acceptable
// (absolute, "..", backslashes, empty parts).
std::string FilePath(const World& world, std::string_view path, std::string* error = nullptr);
// Reads the file's text; false with a message naming the path when it is missing or unreadable.
// Texts are cached for the life of the world's content root.
bool ReadText(const World& world, std::string_view path, std::string& text, std::string& error);
bool Exists(const World& world, std::string_view path);
// How many files path + start, path + (start + 1), ... exist before the first gap. One read of
// the folder, not a file check per number: a map set holds hundreds of maps.
int CountSequence(const World& world, std::string_view path, int start = 0);
void ClearCache();

}  // namespace Content
}  // namespace engine
