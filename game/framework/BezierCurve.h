#pragma once
#include "engine/math/Vec.h"
#include "game/framework/VnBehaviour.h"

namespace Vornik {

// Points on Bézier curves (coins fly along a quadratic one into the bag). t is not clamped.
class BezierCurve : public VnBehaviour {
public:
    static engine::Vec3 Lerp(engine::Vec3 a, engine::Vec3 b, float t) { return a + (b - a) * t; }
    static engine::Vec3 QuadraticCurve(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, float t) {
        return Lerp(Lerp(a, b, t), Lerp(b, c, t), t);
    }
    static engine::Vec3 CubicCurve(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d, float t) {
        return Lerp(QuadraticCurve(a, b, c, t), QuadraticCurve(b, c, d, t), t);
    }
};

}  // namespace Vornik
