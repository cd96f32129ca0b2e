#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/BigNumber.h"
#include "game/framework/VnBehaviour.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
class UiImage;
}  // namespace engine

namespace Vornik {

class MenuGame;
class Tab;

// The level mission shown in the HUD: one goal of the guided sequence (a stat level, a weapon or
// ally upgrade, a batch of 30 summons, a number of kills), open from a player level. Goals counted
// "since the mission appeared" take their bases on the mission's first frame, so a restart counts
// from the session counters again. Once every goal holds the collect button lights up; collecting
// pays, raises the profile level, brings the next mission and destroys this one.
class Mission : public VnBehaviour {
public:
    static constexpr const char* CTA = "CTA";
    // HUD tabs by position whose dot points at the mission's goal.
    static constexpr int kWeaponsTab = 1;
    static constexpr int kAlliesTab = 3;
    static constexpr int kSummonsTab = 4;
    // The damage row's level from which the mission's damage pointer shows.
    static constexpr int kFingerStatLevel = 5;
    static constexpr int kDamageRow = 0;
    static constexpr int kLifeRow = 1;

    std::string missionText;
    int levelToReach = 0;
    int statLevelToReach = 0;
    int statID = 0;
    int zombiesToKill = 0;
    bool weaponToUpgrade = false;
    bool allyToUpgrade = false;
    bool buy30weapons = false;
    bool buy30survivors = false;
    engine::Ref<engine::Button> bValidate;
    BigNumber coinsR;
    int gemsReward = 0;
    engine::Ref<engine::Text> tMission;
    engine::TemplateRef sMissionEnd;
    engine::Ref<engine::UiImage> iconReward;
    engine::TemplateRef coinSprite;
    engine::Ref<engine::Text> tReward;
    engine::Ref<engine::GameObject> finger;

    // Re-checks every goal; lights the collect button when all hold. Idempotent.
    void UpdateMission();
    // Every goal held at the last check.
    bool IsComplete() const { return _complete; }
    // Collects: pays, moves the sequence on, shows the next mission and destroys this one.
    void Reward();

    void Wake() override;
    void Start() override;
    void OnTextsChanged() override;
    void WriteReward();
    void OnDestroyNotQuitting() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    MenuGame* Hud() const;
    // The tab whose dot points at this mission's goal; null when none does.
    Tab* GoalTab() const;
    void RefreshLifeRow() const;

    int _zombiesBase = 0;
    int _weaponUpgradeBase = 0;
    int _allyUpgradeBase = 0;
    bool _complete = false;
    bool _collected = false;
};

}  // namespace Vornik
