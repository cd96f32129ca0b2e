#pragma once
#include "game/flow/PopUp.h"

#include <vector>

namespace engine {
class Canvas;
class Text;
}  // namespace engine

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

    // Size of the number by critical tier (0 a plain hit, 1 critical, 2 super, 3 hyper): stronger
    // hits read bigger. A tier past the list takes its last entry; an empty list keeps every size.
    std::vector<float> tierScales;
    // A dark copy of the number drawn just below and to the right of it, so a white number still
    // reads on a pale sky (optional; it follows the number's text, size and fade).
    engine::Ref<engine::Text> shadow;

    // Right after instantiation: the damage (already truncated by the caller), the damage over the
    // victim's full life, the colour of the hit and its critical tier.
    virtual void SetupPopUp(float nbDamageTaken, float dmgRatioOverLife, engine::Rgba colorHit, int tier = 0);

    void Start() override;
    // Keeps the number on the fight: under the HUD's top bar and off the buttons over the sky.
    void LateUpdate() override;
    void Fields(engine::FieldVisitor& v) override;

    // Rapid hits take turns over a few lanes, side by side and a little apart in height, so two
    // numbers never sit next to each other on one line and read as one ("34" "34" as "3434").
    static constexpr int kLanes = 3;
    static constexpr float kLaneSpacing = 0.45f;  // world units sideways between lanes
    static constexpr float kLaneRise = 0.22f;     // world units higher for each lane
    static constexpr float kClearancePx = 6;      // screen pixels kept free around the HUD
    static constexpr float kShadowOffsetPx = 3;   // the shadow's offset, right and down

private:
    static inline int _nextLane = 0;
};

}  // namespace Vornik
