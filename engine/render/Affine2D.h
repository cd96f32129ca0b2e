#pragma once
#include "engine/math/Vec.h"

#include <cmath>

namespace engine {

// A 2D affine map p' = M p + t, with M = [a c; b d]. Composition reads right to left like the
// maths: (parent * child).Apply(p) == parent.Apply(child.Apply(p)). Rotation angles are radians,
// counter-clockwise when +y is up (so they look clockwise on a y-down screen).
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    static constexpr Affine2D Identity() { return {}; }
    static constexpr Affine2D Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2D Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static constexpr Affine2D Scale(float s) { return {s, 0, 0, s, 0, 0}; }
    static Affine2D Rotation(float radians) {
        float cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Scale first, then rotate, then translate: the usual object transform. A negative scale
    // mirrors (a fighter facing left is scale.x = -1).
    static Affine2D TRS(Vec2 translation, float radians, Vec2 scale) {
        float cs = std::cos(radians), sn = std::sin(radians);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translation.x, translation.y};
    }

    constexpr Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies the linear part only: directions and extents, not positions.
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    constexpr float Determinant() const { return a * d - b * c; }
    // True when the map flips orientation (one negative scale axis).
    constexpr bool IsMirrored() const { return Determinant() < 0; }
    // The largest factor by which the map stretches a length: decides how finely curves are cut.
    float MaxScale() const {
        float sx = std::sqrt(a * a + b * b), sy = std::sqrt(c * c + d * d);
        return sx > sy ? sx : sy;
    }
    // Identity when the map is singular (a zero scale), so callers never divide by zero.
    Affine2D Inverse() const {
        float det = Determinant();
        if (std::fabs(det) < 1e-12f) return Identity();
        float inv = 1.0f / det;
        Affine2D r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
};

}  // namespace engine
