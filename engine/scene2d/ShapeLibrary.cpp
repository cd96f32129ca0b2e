/*
 * Loads shape files on first request and keeps the results, failures included, in a map keyed by
 * content path. Find serves drawing and logs a failure itself, while CheckContent runs the same
 * Load over the whole folder, collects the messages for its caller and caches nothing.
 */
#include "engine/scene2d/ShapeLibrary.h"

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/render/Shape.h"

#include <algorithm>
#include <filesystem>

namespace engine {
namespace {

constexpr const char* kShapeFolder = "Shapes";

std::unique_ptr<Shape> Load(const World& world, std::string_view path, std::vector<std::string>& errors) {
    std::string text, error;
    if (!Content::ReadText(world, path, text, error)) {
        errors.push_back(error);
        return nullptr;
    }
    auto shape = std::make_unique<Shape>();
    if (!ParseShape(text, std::string(path), *shape, errors)) return nullptr;
    return shape;
}

}  // namespace

// Defined here because destroying the map's unique_ptrs needs the complete Shape, which the header
// only declares.
ShapeLibrary::~ShapeLibrary() = default;

const Shape* ShapeLibrary::Find(std::string_view path) {
    if (path.empty()) return nullptr;
    auto it = _shapes.find(path);
    if (it != _shapes.end()) return it->second.get();
    std::vector<std::string> errors;
    auto shape = Load(_world, path, errors);
    if (!shape) {
        std::string all;
        for (const auto& e : errors) all += (all.empty() ? "" : "; ") + e;
        Log::Error("shape '{}' cannot be drawn: {}", path, all);
    }
    // A null is stored as well, so a broken file is neither read nor logged again. Entries are
    // never erased, which keeps the returned pointers valid for the library's life.
    return _shapes.emplace(std::string(path), std::move(shape)).first->second.get();
}

bool ShapeLibrary::CheckContent(const World& world, std::vector<std::string>& errors) {
    namespace fs = std::filesystem;
    const size_t before = errors.size();
    const fs::path root = world.contentRoot();
    std::vector<std::string> paths;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root / kShapeFolder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json")
            paths.push_back(fs::relative(it->path(), root).replace_extension("").generic_string());
    // Directory order is unspecified; sorting makes the messages come in the same order on each
    // run.
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) Load(world, path, errors);
    return errors.size() == before;
}

}  // namespace engine
