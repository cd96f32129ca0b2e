/*
 * Moves a vector value in legs between random offsets, out from its start and back. Capture draws
 * the whole path once into _offsets, and Apply only blends two neighbours of it, so each loop
 * repeats the same path. Values are written as the captured start plus an offset, so nothing
 * accumulates.
 */
#include "engine/tween/ShakeTween.h"

#include "engine/core/Random.h"
#include "engine/tween/ValueTween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

ShakeTween::ShakeTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Random& random,
                       float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut)
    : Tween(duration),
      _getter(std::move(getter)),
      _setter(std::move(setter)),
      _random(&random),
      _strength(strength),
      _vibrato(std::max(vibrato, 1)),
      _randomness(std::clamp(randomness, 0.0f, 180.0f)),
      _fadeOut(fadeOut) {
    SetEase(Ease::Linear);
}

void ShakeTween::Capture() {
    _start = _getter ? _getter() : Vec3{};
    constexpr float kDegToRad = std::numbers::pi_v<float> / 180;
    _offsets.clear();
    _offsets.reserve(static_cast<size_t>(_vibrato));
    float angle = _random->Range(0.0f, 360.0f);
    for (int i = 0; i < _vibrato; ++i) {
        if (i > 0) angle += 180 + _random->Range(-_randomness, _randomness);
        // With a _vibrato of 4 the fading amplitudes are 1, 0.75, 0.5 and 0.25.
        const float amplitude =
            _fadeOut ? static_cast<float>(_vibrato - i) / static_cast<float>(_vibrato) : 1.0f;
        const float c = std::cos(angle * kDegToRad), s = std::sin(angle * kDegToRad);
        _offsets.push_back(Vec3{_strength.x * c, _strength.y * s, _strength.z * c} * amplitude);
    }
}

void ShakeTween::Apply(float eased, int, bool) {
    if (!_setter) return;
    const float t = std::clamp(eased, 0.0f, 1.0f);
    if (t <= 0 || t >= 1) {
        _setter(_start);
        return;
    }
    // The path is start → offset 1 → … → offset n → start, in equal legs.
    const int legs = _vibrato + 1;
    // A _vibrato of 4 gives 5 legs, so t = 0.5 is u = 2.5: halfway from _offsets[1] to
    // _offsets[2].
    const float u = t * static_cast<float>(legs);
    // Rounding can bring u up to legs for t just below 1; the cap keeps the index within _offsets.
    const int leg = std::min(static_cast<int>(u), legs - 1);
    const Vec3 from = leg == 0 ? Vec3{} : _offsets[static_cast<size_t>(leg - 1)];
    const Vec3 to = leg == _vibrato ? Vec3{} : _offsets[static_cast<size_t>(leg)];
    _setter(_start + TweenValue<Vec3>::Mix(from, to, u - static_cast<float>(leg)));
}

}  // namespace engine
