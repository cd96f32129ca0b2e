/*
 * Moves an object from its captured start to a target while adding parabolic hops to its height.
 * Capture sets the start and target that Apply reads, so it has to run first.
 */
#include "engine/tween/JumpTween.h"

#include "engine/tween/ValueTween.h"

#include <algorithm>
#include <cmath>

namespace engine {

JumpTween::JumpTween(GameObject& object, Vec3 end, float jumpPower, int numJumps, float duration)
    : Tween(duration),
      _object(&object),
      _end(end),
      _to(end),
      _power(jumpPower),
      _jumps(std::max(numJumps, 1)) {
    SetTarget(&object);
}

void JumpTween::Capture() {
    GameObject* o = _object.Get();
    _start = o ? o->position() : Vec3{};
    _to = relative() ? _start + _end : _end;
}

void JumpTween::Apply(float eased, int cycle, bool) {
    GameObject* o = _object.Get();
    if (!o) return;
    Vec3 a = _start, b = _to;
    if (const int k = IncrementalShift(cycle)) {
        const Vec3 shift = (_to - _start) * static_cast<float>(k);
        a += shift;
        b += shift;
    }
    Vec3 p = TweenValue<Vec3>::Mix(a, b, eased);
    // Hops follow the eased progress: with 2 jumps, 0.25 gives u = 0.5 and f = 0.5, the top of the
    // first hop. Where a curve leaves 0..1, the clamp lands on an end and no hop is added.
    const float t = std::clamp(eased, 0.0f, 1.0f);
    if (t > 0 && t < 1) {
        const float u = t * static_cast<float>(_jumps);
        const float f = u - std::floor(u);
        p.y += _power * 4 * f * (1 - f);  // a parabola, 0 at both feet and `_power` at its top
    }
    o->SetPosition(p);
}

}  // namespace engine
