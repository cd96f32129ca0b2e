#include "engine/tween/PunchTween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

PunchTween::PunchTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch,
                       float duration, int vibrato, float elasticity)
    : Tween(duration),
      _getter(std::move(getter)),
      _setter(std::move(setter)),
      _punch(punch),
      _vibrato(std::max(vibrato, 1)),
      _elasticity(std::clamp(elasticity, 0.0f, 1.0f)) {
    // The decay of the swings is the shape; an ease on top would only bunch them up.
    SetEase(Ease::Linear);
}

float PunchTween::Curve(float t, int vibrato, float elasticity) {
    if (!(t > 0) || t >= 1) return 0;
    // Each oscillation is two half swings, one to each side; the amplitude falls linearly from the
    // full punch on the first to 1/n of it on the last, so the motion settles onto the start.
    const int halves = 2 * std::max(vibrato, 1);
    const float u = t * static_cast<float>(halves);
    const int i = std::min(static_cast<int>(u), halves - 1);
    const float amplitude = 1 - static_cast<float>(i) / static_cast<float>(halves);
    const float side = i % 2 == 0 ? 1.0f : -elasticity;
    return amplitude * side * std::sin(std::numbers::pi_v<float> * (u - static_cast<float>(i)));
}

void PunchTween::Capture() {
    _start = _getter ? _getter() : Vec3{};
}

void PunchTween::Apply(float eased, int, bool) {
    const float k = Curve(eased, _vibrato, _elasticity);
    // Writing the captured start itself at the ends keeps the rest value bit-exact.
    if (_setter) _setter(k == 0 ? _start : _start + _punch * k);
}

}  // namespace engine
