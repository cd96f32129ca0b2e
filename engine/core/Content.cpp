#include "engine/core/Content.h"

#include "engine/core/BoundedCache.h"
#include "engine/core/World.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

namespace engine::Content {
namespace {

// The texts read lately. Templates keep their parsed trees in a cache of their own, so this one
// only spares the reads of the texts read again soon; the maps, one a level, come and go.
constexpr size_t kCacheBytes = size_t{256} << 10;

BoundedCache<std::string>& Cache() {
    static BoundedCache<std::string> cache(kCacheBytes);
    return cache;
}

bool Acceptable(std::string_view path, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = std::string("content path '") + std::string(path) + "' " + why;
        return false;
    };
    if (path.empty()) return fail("is empty");
    if (path.front() == '/') return fail("must be relative to the content folder");
    if (path.find('\\') != std::string_view::npos) return fail("must use '/' between folders");
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (part.empty() || part == "." || part == "..") return fail("has an empty, '.' or '..' folder");
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

}  // namespace

std::string FilePath(const World& world, std::string_view path, std::string* error) {
    if (!Acceptable(path, error)) return "";
    return world.contentRoot() + "/" + std::string(path) + ".json";
}

bool ReadText(const World& world, std::string_view path, std::string& text, std::string& error) {
    const std::string file = FilePath(world, path, &error);
    if (file.empty()) return false;
    auto& cache = Cache();
    if (const std::string* cached = cache.Find(file)) {
        text = *cached;
        return true;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "content '" + std::string(path) + "' not found (" + file + ")";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    cache.Put(file, text, text.size());
    return true;
}

bool Exists(const World& world, std::string_view path) {
    const std::string file = FilePath(world, path);
    std::error_code ec;
    return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

void ClearCache() { Cache().Clear(); }

}  // namespace engine::Content
