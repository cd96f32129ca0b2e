#pragma once
#include "engine/math/Vec.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace engine {

// Kicks a vector value (a scale, a position) by `punch` and lets it spring back: `vibrato` full
// oscillations around the start, each swing smaller than the last, ending exactly on the start.
// `elasticity` (0..1) is how far the swings on the far side of the start go compared with those on
// the punch side: 1 swings fully both ways, 0 only ever moves towards the punch.
class PunchTween : public Tween {
public:
    PunchTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, float duration,
               int vibrato, float elasticity);

    // Offset, as a fraction of the punch, at progress t (0..1); exactly 0 at both ends.
    static float Curve(float t, int vibrato, float elasticity);

protected:
    void Capture() override;
    void Apply(float eased, int cycle, bool forward) override;

private:
    std::function<Vec3()> _getter;
    std::function<void(Vec3)> _setter;
    Vec3 _punch;
    int _vibrato;
    float _elasticity;
    Vec3 _start;
};

}  // namespace engine
