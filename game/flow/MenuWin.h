#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/flow/AMenu.h"

#include <map>
#include <string>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Vornik {

// End of a won level: pays the level's rewards one by one, closes the HUD's door over the fight and
// returns home after its delay, or earlier through its button (after an interstitial advert). Both
// ways end the menu alike: the door opens again and, in loop mode, the next-level button comes back.
//
// The rewards are drawn by tier with the summons' odds, within the tiers open at the player's level,
// and a draw that the level rules refuse is drawn again. New players are handed the first weapon at
// their first win and the first ally when they reach level 3, before any random draw.
class MenuWin : public AMenu {
public:
    static constexpr float kReturnDelay = 3.0f;
    // Seconds between two rewards of a small batch.
    static constexpr float kRewardCadence = 0.05f;
    // Game seconds within which a batch has come out whatever its size (92 rewards a win were seen
    // by level 700), so that the last prize still has its moment on screen before the menu goes.
    static constexpr float kRewardWindow = 2.0f;
    // Seconds after the first weapon or ally before its tutorial pointer shows.
    static constexpr float kFingerDelay = 3.0f;
    static constexpr int kChallengeDisks = 3;
    // Draws per reward before giving up on a batch whose pools hold nothing acceptable.
    static constexpr int kMaxRewardDraws = 100;
    static constexpr const char* FIRST_WEAPON = "FirstWeapon";
    static constexpr const char* FIRST_ALLY = "FirstAlly";
    static constexpr int kFirstAllyLevel = 3;
    static constexpr int kFirstWeaponFinger = 0;
    static constexpr int kFirstAllyFinger = 1;
    // Tier draw: c in [0, kTierDraw); the thresholds of c from which each higher pool is used.
    static constexpr int kTierDraw = 1000;
    static constexpr int kRareFrom = 600;
    static constexpr int kEpicFrom = 850;
    static constexpr int kLegendaryFrom = 950;
    static constexpr int kNightmareFrom = 998;
    // Rewards of a batch are placed on a grid below rewardsPos, this many per row and this far apart
    // (reference units), so a batch reads as a handful of prizes rather than one stack. Past the
    // last slot they start again at the first, whose reward has flown off by then.
    static constexpr int kRewardsPerRow = 5;
    static constexpr int kRewardSlots = 10;
    static constexpr float kRewardSpacing = 220;
    // A batch larger than those places is laid out denser and smaller, so that the prizes on screen
    // at once (some 80 of a batch of 92) overlap far less.
    static constexpr int kDenseRewardsPerRow = 8;
    static constexpr int kDenseRewardSlots = 24;
    static constexpr float kDenseRewardSpacing = 135;
    static constexpr float kDenseRewardScale = 0.55f;

    engine::Ref<engine::Button> bNext;
    // Parent of the reward objects.
    engine::Ref<engine::GameObject> rewardsPos;

    // Draws and shows `amount` rewards, RewardCadence(amount) apart.
    void Rewards(int amount);
    // Shows `amount` disk rewards, RewardCadence(amount) apart.
    void RewardsDisks(int amount);
    // Seconds between two rewards of a batch of `amount`: kRewardCadence, or less for a batch that
    // would not fit in kRewardWindow.
    static float RewardCadence(int amount);
    // Pays at once the rewards of the batch that have not come out yet. The menu hiding (its
    // button, its delay, anything else) and the game saving both do it: a won reward is never lost.
    void PayWaiting();
    // Rewards of the batch not shown yet.
    int rewardsWaiting() const { return _left; }
    // A reward template: the first weapon or ally when due, else a random draw by tier.
    engine::TemplateRef RandomReward();
    // Whether the level rules let a player of level `level` receive this reward now.
    bool AcceptReward(const engine::TemplateRef& reward, int level);
    // Opens the door and goes home; shows the next-level button again in loop mode.
    void EndMenuWin();

    // Rewards of the current batch shown so far.
    int rewardsShown() const { return _shown; }

    void Wake() override;
    void Start() override;
    // Presses bNext, as a phone's back key would.
    void Back() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    // What the level rules read from a reward template, found once per template.
    struct RewardFacts {
        bool built = false;
        std::string weapon;
        int weaponLevelUnlock = -1;
        std::string character;
        int characterLevelUnlock = -1;
    };
    const RewardFacts& Facts(const engine::TemplateRef& reward);
    engine::GameObject* Show(const engine::TemplateRef& reward);
    void ScheduleFinger(int index);
    void StartBatch(int amount, bool disks);
    // Shows every reward of the batch whose moment has come (several when a frame was long).
    void ReleaseDue();
    // The next prize of the batch: a disk, or a reward the level rules accept; empty (logged) when
    // the pools hold none, which ends the batch.
    engine::TemplateRef NextPrize();

    std::map<std::string, RewardFacts> _facts;
    int _shown = 0;
    // The batch: prizes still to come, of which kind, how far apart, since when (game seconds).
    int _left = 0;
    int _batchSize = 0;
    bool _disks = false;
    int _released = 0;
    float _cadence = kRewardCadence;
    double _batchStart = 0;
    engine::RoutineHandle _tick;
};

}  // namespace Vornik
