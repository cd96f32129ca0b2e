#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

#include <vector>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Vornik {

class Challenge;
class UpStats;

// The challenges panel of the HUD: one button per challenge, the disks held and the upgrade rows
// that disks pay for. Refreshes all three whenever it opens.
class MenuChallenges : public VnBehaviour {
public:
    // Parent of the Challenge buttons (at any depth).
    engine::Ref<engine::GameObject> challengesParent;
    engine::Ref<engine::Text> tDisks;
    // Parent of the disk-priced upgrade rows (at any depth).
    engine::Ref<engine::GameObject> upStatsTransform;

    // Refreshes the challenge buttons' levels and locks.
    void UpdateButtons();
    // Challenge buttons take taps between challenges only: off from a tap until that challenge is
    // over (and while a won one pays out), on again once play moves on.
    void EnableChallenges(bool enable);
    bool challengesEnabled() const { return _challengesEnabled; }
    // Shows the disks held, and lets the disk rows follow what the player can now afford.
    void UpdateDisks();
    void UpdateUpStats();

    // A tapped challenge waits for its door; further taps are ignored until it starts.
    bool startPending() const { return _startPending; }
    void SetStartPending(bool pending) { _startPending = pending; }

    std::vector<Challenge*> Challenges() const;
    std::vector<UpStats*> Rows() const;

    void OnEnable() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    bool _challengesEnabled = true;
    bool _startPending = false;
};

}  // namespace Vornik
