#pragma once
#include "engine/core/World.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Shape;

// The vector sprites of the world's renderers, by content path ("Shapes/Hero"), each file read and
// parsed once for the life of the world. A file that is missing or broken logs one error, naming
// the file and every bad field, and then reads as null: its renderers draw nothing.
class ShapeLibrary : public WorldService {
public:
    explicit ShapeLibrary(World& world) : _world(world) {}
    ~ShapeLibrary() override;

    const Shape* Find(std::string_view path);

    // Parses every shape file under the content root's Shapes folder; one message per problem.
    static bool CheckContent(const World& world, std::vector<std::string>& errors);

private:
    World& _world;
    std::map<std::string, std::unique_ptr<Shape>, std::less<>> _shapes;  // null: the file failed
};

}  // namespace engine
