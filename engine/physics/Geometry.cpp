/*
 * Tests rays and discs against shapes in 2D, and boxes against shapes in 3D. Each public test
 * chooses its formula by the shape's kind. Tests involving a circle's overlap compare squared
 * distances, which needs no square root. Nothing is stored between calls, and a ray's contact is
 * written only on a hit.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine::Geometry {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Finds the stretch of the ray lying between the box's faces on each axis, then intersects the two
// stretches. From (0, 0) along (1, 0), a box at (5, 0) with half extents (1, 1) gives 4 to 6 on x;
// y is parallel and inside, so the hit is at 4 with normal (-1, 0).
bool RayBox(Vec2 o, Vec2 d, float maxDistance, Vec2 c, Vec2 h, RayContact& out) {
    const float origin[2] = {o.x, o.y};
    const float dir[2] = {d.x, d.y};
    const float lo[2] = {c.x - h.x, c.y - h.y};
    const float hi[2] = {c.x + h.x, c.y + h.y};
    float tEnter = -kInfinity, tExit = kInfinity;
    int enterAxis = -1;
    for (int a = 0; a < 2; ++a) {
        if (dir[a] == 0) {
            // Parallel to this pair of faces: inside the slab or never.
            if (origin[a] < lo[a] || origin[a] > hi[a]) return false;
            continue;
        }
        // Division, not a multiplied inverse: it keeps t exact when a face sits at a whole distance.
        float t1 = (lo[a] - origin[a]) / dir[a];
        float t2 = (hi[a] - origin[a]) / dir[a];
        if (t1 > t2) std::swap(t1, t2);
        // The strict comparison lets x supply the normal when both axes are entered at the same
        // distance, as at an exact corner.
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = a;
        }
        tExit = std::min(tExit, t2);
    }
    // Either the ray leaves one slab before entering the other, or the whole box lies behind the
    // origin.
    if (tEnter > tExit || tExit < 0) return false;
    // The origin is in or on the box. A zero direction also ends here, so enterAxis is set by the
    // time the normal is chosen.
    if (tEnter <= 0) {
        out = {0, o, -d};
        return true;
    }
    if (tEnter > maxDistance) return false;
    Vec2 normal;
    if (enterAxis == 0)
        normal.x = d.x > 0 ? -1.f : 1.f;
    else
        normal.y = d.y > 0 ? -1.f : 1.f;
    out = {tEnter, o + d * tEnter, normal};
    return true;
}

// Solves for the nearer crossing of the circle; the formula relies on d having unit length. From
// (0, 0) along (1, 0) to a circle at (5, 0) of radius 2: b = -5, k = 21, disc = 4, so t = 5 - 2 =
// 3.
bool RayCircle(Vec2 o, Vec2 d, float maxDistance, Vec2 c, float r, RayContact& out) {
    const Vec2 m = o - c;
    const float b = m.Dot(d);
    const float k = m.Dot(m) - r * r;
    if (k <= 0) {
        out = {0, o, -d};
        return true;
    }
    if (b > 0) return false;  // outside and heading away
    const float disc = b * b - k;
    if (disc < 0) return false;
    const float t = -b - std::sqrt(disc);
    if (t > maxDistance) return false;
    const Vec2 p = o + d * t;
    // A circle of zero radius has no outward direction and would divide by zero, so its normal
    // faces back along the ray.
    out = {t, p, r > 0 ? (p - c) / r : -d};
    return true;
}

float Clamp(float v, float lo, float hi) {
    return std::max(lo, std::min(v, hi));
}

}  // namespace

bool RayShape2D(Vec2 origin, Vec2 direction, float maxDistance, const ColliderShape& shape, RayContact& out) {
    if (shape.kind == ColliderShape::Kind::Box)
        return RayBox(origin, direction, maxDistance, shape.center.XY(), shape.halfExtents.XY(), out);
    return RayCircle(origin, direction, maxDistance, shape.center.XY(), shape.radius, out);
}

bool CircleOverlapsShape(Vec2 center, float radius, const ColliderShape& shape) {
    const Vec2 c = shape.center.XY();
    if (shape.kind == ColliderShape::Kind::Circle) {
        const Vec2 d = center - c;
        const float reach = radius + shape.radius;
        return d.Dot(d) <= reach * reach;
    }
    const Vec2 h = shape.halfExtents.XY();
    // A centre inside the box clamps to itself, giving distance 0 and an overlap even for a zero
    // radius.
    const Vec2 nearest{Clamp(center.x, c.x - h.x, c.x + h.x), Clamp(center.y, c.y - h.y, c.y + h.y)};
    const Vec2 d = center - nearest;
    return d.Dot(d) <= radius * radius;
}

bool BoxOverlapsShape(Vec3 center, Vec3 halfExtents, const ColliderShape& shape) {
    const Vec3 c = shape.center;
    if (shape.kind == ColliderShape::Kind::Box) {
        const Vec3 h = shape.halfExtents;
        return std::fabs(center.x - c.x) <= halfExtents.x + h.x &&
               std::fabs(center.y - c.y) <= halfExtents.y + h.y &&
               std::fabs(center.z - c.z) <= halfExtents.z + h.z;
    }
    // Here the query is the box, so the sphere's centre is clamped to it.
    const Vec3 nearest{Clamp(c.x, center.x - halfExtents.x, center.x + halfExtents.x),
                       Clamp(c.y, center.y - halfExtents.y, center.y + halfExtents.y),
                       Clamp(c.z, center.z - halfExtents.z, center.z + halfExtents.z)};
    const Vec3 d = c - nearest;
    return d.x * d.x + d.y * d.y + d.z * d.z <= shape.radius * shape.radius;
}

bool IsFinite(const ColliderShape& s) {
    return std::isfinite(s.center.x) && std::isfinite(s.center.y) && std::isfinite(s.center.z) &&
           std::isfinite(s.halfExtents.x) && std::isfinite(s.halfExtents.y) &&
           std::isfinite(s.halfExtents.z) && std::isfinite(s.radius);
}

}  // namespace engine::Geometry
