#pragma once
#include "engine/math/Vec.h"

namespace engine {

// A collider's shape in world space at the moment of a query. Boxes are axis-aligned; a circle is a
// disc in 2D queries and a sphere in 3D ones. 2D queries read x and y only.
struct ColliderShape {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Box;
    Vec3 center;
    Vec3 halfExtents;  // boxes
    float radius = 0;  // circles
};

}  // namespace engine
