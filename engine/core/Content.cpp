#include "engine/core/Content.h"

#include "engine/core/BoundedCache.h"
#include "engine/core/WholeFile.h"
#include "engine/core/World.h"

#include <charconv>
#include <filesystem>
#include <unordered_set>

namespace engine::Content {
namespace {

// The texts read lately. Templates keep their parsed trees in a cache of their own, so this one
// only spares the reads of the texts read again soon; the maps, one a level, come and go.
constexpr size_t kCacheBytes = size_t{256} << 10;

BoundedCache<std::string>& Cache() {
    static BoundedCache<std::string> cache(kCacheBytes);
    return cache;
}

// Files found to exist. Templates name the same shapes and effects hundreds of times over, and a
// look at the disk for each cost milliseconds at start-up; a file that goes away during a run is
// still reported missing when it is read.
std::unordered_set<std::string>& Found() {
    static std::unordered_set<std::string> found;
    return found;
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
    if (!ReadWholeFile(file, text)) {
        std::error_code ec;
        error = "content '" + std::string(path) + "' " +
                (std::filesystem::exists(file, ec) ? "could not be read" : "not found") + " (" + file + ")";
        return false;
    }
    cache.Put(file, text, text.size());
    return true;
}

bool Exists(const World& world, std::string_view path) {
    std::string file = FilePath(world, path);
    if (file.empty()) return false;
    auto& found = Found();
    if (found.count(file)) return true;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    found.insert(std::move(file));
    return true;
}

int CountSequence(const World& world, std::string_view path, int start) {
    namespace fs = std::filesystem;
    // The folder comes from a file path of the same prefix, so the same checks apply to both.
    const std::string probe = FilePath(world, std::string(path) + "0");
    if (probe.empty() || start < 0) return 0;
    const size_t slash = path.rfind('/');
    const std::string_view prefix = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const fs::path folder = fs::path(probe).parent_path();
    std::unordered_set<int> numbers;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        constexpr std::string_view kExt = ".json";
        if (name.size() <= prefix.size() + kExt.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - kExt.size(), kExt.size(), kExt) != 0)
            continue;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size() - kExt.size();
        // "Map07" is not map 7, as no file check of "Map7" would find it.
        if (*first == '0' && last - first > 1) continue;
        int n = 0;
        const auto [ptr, err] = std::from_chars(first, last, n);
        if (err != std::errc() || ptr != last) continue;
        std::error_code typeEc;
        if (it->is_regular_file(typeEc)) numbers.insert(n);
    }
    int count = 0;
    while (numbers.count(start + count)) ++count;
    return count;
}

void ClearCache() {
    Cache().Clear();
    Found().clear();
}

}  // namespace engine::Content
