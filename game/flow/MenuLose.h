#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/flow/AMenu.h"

namespace engine {
class Button;
}

namespace Vornik {

// End of a lost level: abandons a lost challenge and returns home after its delay, or earlier
// through its button (after an interstitial advert). A player who loses beyond level 5 is put in
// loop mode on the way home: the map five templates back, weaker zombies, a third of the rewards.
class MenuLose : public AMenu {
public:
    static constexpr float kReturnDelay = 3.0f;
    // Seconds between switching loop mode on and building the next map.
    static constexpr float kHomeDelay = 0.1f;
    // Loop mode starts after a loss above this level, and takes the map level back this far.
    static constexpr int kLoopAboveLevel = 5;
    static constexpr int kLoopMapStepBack = 5;

    engine::Ref<engine::Button> bRetry;

    void GoHome();

    void Start() override;
    // Presses bRetry, as a phone's back key would.
    void Back() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    // The challenge map that was lost, replayed by Retry; empty after a level.
    engine::TemplateRef _lostChallenge;
};

}  // namespace Vornik
