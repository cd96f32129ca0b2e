#pragma once
#include "engine/core/World.h"
#include "engine/math/Vec.h"
#include "game/flow/PopUp.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Canvas;
class RectTransform;
class Text;
struct UiState;
}  // namespace engine

namespace Vornik {

// Where the HUD's edges are on screen this frame, read once for every damage number.
class HudEdges : public engine::WorldService {
public:
    explicit HudEdges(engine::World& world) : _world(world) {}
    struct Edges {
        bool hud = false;
        bool topBar = false;
        float topBarBottom = 0;  // screen y of the top bar's lower edge
        bool button = false;
        engine::Rect buttonRect;  // the daily missions button over the sky
    };
    const Edges& Now();

private:
    engine::World& _world;
    int64_t _frame = -1;
    Edges _edges;
};

// The damage number over a victim's life bar. The bigger the share of the victim's life a hit took,
// the faster it is launched; a small random tilt and sideways offset keep rapid hits from stacking.
class DamageNumbers;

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
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

    // Rapid hits take turns over a few lanes, side by side and a little apart in height, so two
    // numbers never sit next to each other on one line and read as one ("34" "34" as "3434").
    static constexpr int kLanes = 3;
    static constexpr float kLaneSpacing = 0.45f;  // world units sideways between lanes
    static constexpr float kLaneRise = 0.22f;     // world units higher for each lane
    static constexpr float kClearancePx = 6;      // screen pixels kept free around the HUD
    static constexpr float kShadowOffsetPx = 3;   // the shadow's offset, right and down

    // Pooled numbers: which life this is, and whether it is still up.
    uint32_t life() const { return _life; }
    bool onScreen() const { return _onScreen; }

protected:
    // Keeps the number on the fight: under the HUD's top bar and off the buttons over the sky.
    void Placed(engine::RectTransform& rect, const engine::UiState& parent) override;
    void Finish() override;

private:
    friend class DamageNumbers;

    // The first frame of a life: pop in, start the fade, and tilt.
    void FirstFrame();
    // The tilt of one life, in whole degrees.
    static int DrawTilt(engine::World& world);
    // Kept by `pool` for reuse: what the template authored is noted so that every life starts
    // from it.
    void JoinPool(DamageNumbers& pool, const std::string& kind);
    // A new life: back to the template's look, waiting for its first frame.
    void Rearm();

    static inline int _nextLane = 0;
    DamageNumbers* _pool = nullptr;
    std::string _kind;
    uint32_t _life = 0;
    bool _onScreen = false;
    bool _awaitingFirstFrame = false;
    struct Authored {
        engine::Vec3 angles;
        engine::Rgba color, shadowColor;
        float fontSize = 0, shadowFontSize = 0;
        int sortingOrder = 0;
        engine::Vec2 textAt, shadowAt;
    } _authored;
    engine::Ref<engine::RectTransform> _shadowRect;
    HudEdges* _hud = nullptr;
    // The number's drawn size, measured again only when its scale or its text changes.
    bool _measured = false;
    float _measuredPpu = 0, _measuredWidth = 0;
    engine::Vec2 _drawnSize;
};

}  // namespace Vornik
