#pragma once
#include "engine/math/Vec.h"
#include "engine/physics/ColliderShape.h"

namespace engine::Geometry {

// Exact shape tests behind the physics queries. Every boundary is inclusive: shapes that touch
// overlap, and a ray that reaches a surface at exactly its maximum distance hits it.

// Where a ray first meets a shape.
struct RayContact {
    float distance = 0;
    Vec2 point;
    Vec2 normal;
};

// `direction` must be of unit length, `maxDistance` >= 0 (it may be infinite). A ray that starts
// inside or on the shape meets it at distance 0, at its origin, with the normal facing back along
// the ray.
bool RayShape2D(Vec2 origin, Vec2 direction, float maxDistance, const ColliderShape& shape, RayContact& out);

// A disc against the shape's x and y.
bool CircleOverlapsShape(Vec2 center, float radius, const ColliderShape& shape);

// An axis-aligned 3D box against the shape (a circle counts as a sphere here).
bool BoxOverlapsShape(Vec3 center, Vec3 halfExtents, const ColliderShape& shape);

// False when any value of the shape is NaN or infinite (a broken transform or authored value).
bool IsFinite(const ColliderShape& shape);

}  // namespace engine::Geometry
