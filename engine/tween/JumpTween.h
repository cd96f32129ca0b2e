#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "engine/tween/Tween.h"

namespace engine {

// Moves an object's world position to `end` along `numJumps` equal arcs: each rises `jumpPower`
// above the straight line in y at its middle and comes back down onto it. The ease shapes the
// whole trip (arcs included); the object lands exactly on `end`.
class JumpTween : public Tween {
public:
    JumpTween(GameObject& object, Vec3 end, float jumpPower, int numJumps, float duration);

protected:
    void Capture() override;
    void Apply(float eased, int cycle, bool forward) override;

private:
    Ref<GameObject> _object;
    Vec3 _end, _to, _start;
    float _power;
    int _jumps;
};

}  // namespace engine
