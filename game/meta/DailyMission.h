#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/BigNumber.h"
#include "game/framework/VnBehaviour.h"

#include <string>

namespace engine {
class Button;
class Text;
class UiImage;
}  // namespace engine

namespace Vornik {

// One daily task of the missions panel: a number of stat, ally or weapon upgrades, card levels,
// kills, boosts, merges, summons, challenges or deals, a time of play, or a rewarded advert. Progress counts
// from the moment the mission appeared for the day (each event while it waits, or game seconds while it is
// shown) and is saved with the panel, so a restart keeps it. Once done the collect button lights up and the
// mission moves to the top; collecting pays and hides it until the next daily reset. An advert mission is
// collectable at once and pays only for an advert watched to the end.
class DailyMission : public VnBehaviour {
public:
    // Growth of the coin reward per player level (a float, as the reward rule was tuned with it).
    static constexpr float COIN_SCALING = 1.15f;

    // What the panel saves of a mission. `done`: collected (or hidden) for the day. `progress`:
    // events counted, or game seconds played, since the mission appeared.
    struct Serialized {
        std::string ID;
        bool done = false;
        double progress = 0;
        void Fields(engine::FieldVisitor& v) {
            v("ID", ID);
            v("done", done);
            v("progress", progress);
        }
    };

    std::string missionText;
    // The mission's text on screen, a text reference; missionText stays the save's name for it.
    std::string textKey;
    // Game seconds of play to complete; negative: not a play-time mission. 0 is a daily gift from
    // level 2 on (hidden before).
    int playTime = -1;
    bool isReward = false;
    BigNumber coinsR;
    int gemsReward = 0;
    int upgradesNb = 0;
    int killNb = 0;
    int upgradesAlliesNb = 0;
    int upgradesWeaponsNb = 0;
    int useBoosts = 0;
    // Goals on the player's other systems: card levels of either kind, merges on the board,
    // summons (one a batch), challenges started, daily deals bought.
    int cardLevelsNb = 0;
    int mergesNb = 0;
    int summonsNb = 0;
    int challengesNb = 0;
    int dealsNb = 0;
    engine::Ref<engine::Text> tMission;
    engine::Ref<engine::Text> tReward;
    // Optional: "3/10" or "1:20/5:00", and a bar filled by the same fraction.
    engine::Ref<engine::Text> tProgress;
    engine::Ref<engine::UiImage> progressFill;
    engine::Ref<engine::Button> bValidate;
    engine::Ref<engine::UiImage> iReward;
    engine::TemplateRef coin;
    engine::TemplateRef gem;
    engine::Ref<engine::UiImage> background;
    // The look of a completed mission: a sprite, a colour, or both (a colour with alpha 0 is unset).
    engine::TemplateRef backgroundValidated;
    engine::Rgba backgroundValidatedColor{0, 0, 0, 0};

    // coinsR × 1.15^(level − 1); zero for a gem mission.
    BigNumber GetRewardAmount() const;
    // Pays and hides the mission for the day. Only once, and only when it is collectable.
    void Reward();
    // The goal is met: the collect button lights up, the mission moves to the top and the HUD button
    // shows its dot. Ignored while the mission is hidden.
    void MissionComplete();
    // Rewrites the coin amount shown (the player's level may have risen).
    void UpdateRewards();
    Serialized Serialize() const;
    // Takes the saved state of the day: hidden when done, else the saved progress.
    void Restore(const Serialized& saved);
    // A new day: waiting again from zero, with the authored look, shown (unless it is the gift that
    // level 1 does not get).
    void ResetMission();

    // The number of events (or seconds) that completes it; 0 for an advert mission.
    double Target() const;
    double Progress() const { return _progress; }
    bool IsComplete() const { return _complete; }
    // Shown and its collect button would pay now.
    bool IsCollectable() const;
    // Authoring errors of this mission, empty when none ("" + reason per line).
    std::string ContentError() const;

    void Wake() override;
    void Start() override;
    void Update() override;
    void OnTextsChanged() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    enum class Goal {
        None,
        Upgrades,
        AllyUpgrades,
        WeaponUpgrades,
        Kills,
        Boosts,
        CardLevels,
        Merges,
        Summons,
        Challenges,
        Deals,
        PlayTime,
        Advert
    };
    Goal GoalKind() const;
    // The gift mission (play time 0) is not offered at level 1.
    bool HiddenAtThisLevel() const;
    void Count();
    void OnClick();
    void RefreshView();
    void SaveAll();

    double _progress = 0;
    bool _complete = false;
    bool _woken = false;
    bool _adPending = false;
    // Hidden because the level is too low, not collected.
    bool _hiddenForLevel = false;
    engine::TemplateRef _authoredSprite;
    engine::Rgba _authoredColor;
};

}  // namespace Vornik
