#pragma once
#include "game/flow/PopUp.h"

namespace engine {
class Canvas;
}

namespace Vornik {

// The damage number over a victim's life bar. The bigger the share of the victim's life a hit took,
// the faster it is launched; a small random tilt and sideways offset keep rapid hits from stacking.
class PopUp_DamageTaken : public PopUp {
public:
    PopUp_DamageTaken() {
        _speedNormal = 1;
        totalDuration = 1;
    }

    // Launch speed reached by a hit that takes the whole life bar, before the fixed boost.
    float _bonusSpeedFromDamageRatio = 5;
    // Zombies raise its sorting order for stronger critical hits, so those draw on top.
    engine::Ref<engine::Canvas> canvas;

    // Right after instantiation: the damage (already truncated by the caller), the damage over the
    // victim's full life, and the colour of the hit.
    virtual void SetupPopUp(float nbDamageTaken, float dmgRatioOverLife, engine::Rgba colorHit);

    void Start() override;
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace Vornik
