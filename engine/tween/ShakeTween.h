#pragma once
#include "engine/math/Vec.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <vector>

namespace engine {

class Random;

// Jolts a vector value (a position, the euler angles) through `vibrato` random offsets and back to
// exactly where it started. Each offset points roughly opposite the one before: its direction turns
// by 180° ± up to `randomness` degrees (0: a strict back and forth, 180: any way at all). The
// direction is an angle in the x/y plane; x takes its cosine, y its sine, z follows x, each scaled by
// the matching axis of `strength` (so a strength of (0, 0, 35) swings only z, by up to 35). With
// `fadeOut` the offsets shrink towards the end.
//
// The offsets are drawn from the world's random source when the shake begins, so a seeded run
// repeats the same shake.
class ShakeTween : public Tween {
public:
    ShakeTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Random& random, float duration,
               Vec3 strength, int vibrato, float randomness, bool fadeOut);

protected:
    void Capture() override;
    void Apply(float eased, int cycle, bool forward) override;

private:
    std::function<Vec3()> _getter;
    std::function<void(Vec3)> _setter;
    Random* _random;
    Vec3 _strength;
    int _vibrato;
    float _randomness;
    bool _fadeOut;
    Vec3 _start;
    std::vector<Vec3> _offsets;
};

}  // namespace engine
