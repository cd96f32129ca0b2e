#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "game/framework/BigNumber.h"
#include "game/framework/VnBehaviour.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Vornik {

// A prize on its way to the player: built from a reward template under a HUD position, it pops in,
// waits, flies to the counter or tab where it belongs and pays itself on arrival (unless it was paid
// with its purchase, as summons and deals are, so a crash mid-flight loses nothing), then goes away.
// It takes about 2.75 s from appearing to paying (1.75 s of waiting, 1 s of flight).
//
// A template normally carries one kind of prize. The destination and the payment look at the kinds
// in different orders (a template with coins and a weapon flies to the weapons tab and pays coins).
class ItemReward;

// Where the index-th of a group of rewards shown together sits, from the point they appear at:
// rows of `perRow` centred on it, going down, `slots` places in all before they start again, so a
// batch reads as a row of prizes rather than one heap of labels.
engine::Vec2 RewardSlotOffset(int index, int perRow, int slots, float spacing);

class ItemReward : public VnBehaviour {
public:
    // Seconds of each phase.
    static constexpr float kPopSeconds = 0.25f;
    static constexpr float kWaitSeconds = 1.75f;
    static constexpr float kShrinkDelay = 0.75f;
    static constexpr float kShrinkSeconds = 0.25f;
    static constexpr float kFlightSeconds = 1.0f;
    // HUD tabs by position that weapons, allies and disks fly to.
    static constexpr int kWeaponsTab = 1;
    static constexpr int kAlliesTab = 3;
    static constexpr int kChallengesTab = 6;

    engine::TemplateRef Weapon;
    engine::TemplateRef character;
    // Coins per player level: the payment is coins × the stored level.
    BigNumber coins;
    int gems = 0;
    int disks = 0;
    bool summoned = false;
    // A display copy (a shop preview): it neither moves nor pays.
    bool displayOnly = false;

    // Moves to the layer of departing rewards and flies to its destination.
    void GoToInventory();
    // The reward's arrival: pays the prize unless it was paid already, and destroys the reward.
    // Pays once, however often it is called.
    void Reward();
    // The prize was credited with its purchase: the reward is only its picture now, and neither its
    // arrival nor a save pays it again.
    void MarkPaid() { _paid = true; }
    bool paid() const { return _paid; }
    // Where the reward flies to; null until it leaves, and for a reward that carries nothing.
    engine::GameObject* finalPos() const { return _finalPos.Get(); }

    // Pays a reward template at once, without showing it: a prize bought (paid with what bought it,
    // in one commit), or one that was due but whose turn to appear never came (its menu closed, the
    // game saved). True when the prize was coins.
    static bool PayAtOnce(engine::World& world, const engine::TemplateRef& reward);

    void Wake() override;
    void Start() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::GameObject* Destination() const;
    // Credits the prize, once: no sound, no picture.
    void Pay();
    // Reparents under `layer`, keeping the reward where it is on screen.
    void MoveUnder(engine::GameObject* layer);

    // The game saves (going to the background, quitting) while the reward is still on its way:
    // it pays at once and the coins are written too, so a prize already paid for is never lost.
    void PayBeforeSave();

    engine::Ref<engine::GameObject> _finalPos;
    bool _paid = false;
    bool _arrived = false;
};

}  // namespace Vornik
