/*
 * Runs one mission from its first frame to its payout. Start records the counters to measure from,
 * UpdateMission checks the goals against them and enables the collect button once all hold, and a
 * click on it reaches Reward, which pays, advances the stored mission number, asks the HUD for the
 * next mission and destroys this one. Start checks the goals once; after that, progress shows only
 * when UpdateMission is called again. Completion is never taken back.
 */
#include "game/meta/Mission.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/flow/Tab.h"
#include "game/framework/BigNumberFormatter.h"
#include "game/framework/DataManager.h"
#include "game/progression/Player.h"
#include "game/progression/UpStats.h"
#include "game/services/Tr.h"

#include <string>

namespace Vornik {

void Mission::Fields(engine::FieldVisitor& v) {
    v("missionText", missionText);
    v("levelToReach", levelToReach);
    v("statLevelToReach", statLevelToReach);
    v("statID", statID);
    v("zombiesToKill", zombiesToKill);
    v("weaponToUpgrade", weaponToUpgrade);
    v("allyToUpgrade", allyToUpgrade);
    v("buy30weapons", buy30weapons);
    v("buy30survivors", buy30survivors);
    v("bValidate", bValidate);
    if (v.BeginRecord("coinsR")) {
        v("value", coinsR.value);
        v("exponent", coinsR.exponent);
        v.EndRecord();
    }
    v("gemsReward", gemsReward);
    v("tMission", tMission);
    v("sMissionEnd", sMissionEnd);
    v("iconReward", iconReward);
    v("coinSprite", coinSprite);
    v("tReward", tReward);
    v("finger", finger);
}

MenuGame* Mission::Hud() const {
    Game* g = game();
    return g ? g->menuGame.Get() : nullptr;
}

void Mission::Wake() {
    VnBehaviour::Wake();
    if (engine::Button* b = bValidate.Get()) b->SetInteractable(false);
    if (engine::Text* t = tMission.Get()) t->SetText(TrRef(*this, missionText));
}

void Mission::Start() {
    if (const Game* g = game()) {
        // The bases must be set before UpdateMission runs. Against a base of 0, a session that
        // already had 7 weapon upgrades would complete a weapon mission at once.
        _weaponUpgradeBase = g->SessionWeaponUpgrades;
        _allyUpgradeBase = g->SessionAllyUpgrades;
        if (zombiesToKill > 0) _zombiesBase = g->zombiesKilled;
    }
    UpdateMission();
    if (Tab* t = GoalTab())
        if (engine::GameObject* dot = t->notif.Get()) dot->SetActive(true);
    WriteReward();
    if (engine::Button* b = bValidate.Get()) b->onClick.AddListener(this, [this] { Reward(); });
}

// Goals are tried in a fixed order, so a mission with several lights one dot: weapon before ally
// before summons. Level, stat and kill goals have no tab. Start and OnDestroyNotQuitting both ask
// here, so the dot lit is the one cleared as long as the goal flags stay unchanged.
Tab* Mission::GoalTab() const {
    const MenuGame* hud = Hud();
    int index = -1;
    if (weaponToUpgrade)
        index = kWeaponsTab;
    else if (allyToUpgrade)
        index = kAlliesTab;
    else if (buy30survivors || buy30weapons)
        index = kSummonsTab;
    if (!hud || index < 0 || index >= static_cast<int>(hud->tabs.size())) return nullptr;
    return hud->tabs[static_cast<size_t>(index)].Get();
}

void Mission::UpdateMission() {
    const Game* g = game();
    const DataManager* d = dataManager();
    const Player* p = player();
    // Without a player each row reads as level 0, which still meets the default statLevelToReach
    // of 0.
    const auto rowLevel = [p](int row) { return p ? p->UpgradeLevel(row) : 0; };

    // Placed ahead of the early returns, so the pointer can show while the goals are still open.
    if (engine::GameObject* f = finger.Get(); f && statID == kDamageRow &&
                                              statLevelToReach == kFingerStatLevel &&
                                              rowLevel(kDamageRow) > UpStats::kTutorialMaxLevel)
        f->SetActive(true);

    // Each unmet goal leaves early, and the ones not set on this mission let the check through.
    // Without a data store the mission cannot complete at all.
    if (!d || d->GetLevel() < levelToReach) return;
    if (rowLevel(statID) < statLevelToReach) return;
    if (weaponToUpgrade && (!g || g->SessionWeaponUpgrades == _weaponUpgradeBase)) return;
    if (allyToUpgrade && (!g || g->SessionAllyUpgrades == _allyUpgradeBase)) return;
    // The summon flags are read as they stand, with no base taken in Start.
    if (buy30weapons && (!g || !g->buy30weapons)) return;
    if (buy30survivors && (!g || !g->buy30survivors)) return;
    // With a base of 120 and 50 zombies to kill, 169 kills are 49 since the start and not enough;
    // 170 complete the goal.
    if (zombiesToKill > 0 && (!g || g->zombiesKilled - _zombiesBase < zombiesToKill)) return;

    _complete = true;
    if (engine::Button* b = bValidate.Get()) {
        if (engine::UiImage* i = b->gameObject()->GetComponent<engine::UiImage>();
            i && !sMissionEnd.IsEmpty())
            i->sprite = sMissionEnd;
        b->SetInteractable(true);
        if (engine::Animator* a = b->gameObject()->GetComponent<engine::Animator>()) a->SetBool(CTA, true);
    }
}

void Mission::RefreshLifeRow() const {
    const MenuGame* hud = Hud();
    if (hud && kLifeRow < static_cast<int>(hud->upStats.size()))
        if (UpStats* row = hud->upStats[kLifeRow].Get()) row->UpdateUpgrade();
}

void Mission::Reward() {
    // One collection per mission, even when a second click lands before the destruction.
    if (_collected || !_complete) return;
    // Set before anything is paid, so a call arriving during the payout stops at the check above.
    _collected = true;
    if (engine::GameObject* f = finger.Get(); f && f->activeInHierarchy()) RefreshLifeRow();
    {
        // The reward and the step of the mission chain in one commit: never paid twice, never lost.
        DataManager* d = dataManager();
        DataManager::Transaction t(d);
        if (Player* p = player()) {
            p->AddCoins(coinsR);
            p->AddGems(gemsReward);
        }
        if (d) d->AddToInt(MenuGame::MISSION, 1);
    }
    // Comes after the transaction's scope has closed, so the HUD is asked for the next mission
    // once the mission number has moved on.
    if (MenuGame* hud = Hud()) {
        hud->NewMission();
        hud->LevelUpProfil();
    }
    RefreshLifeRow();
    // Kept last, because the steps above still use this object.
    world().Destroy(gameObject());
}

void Mission::OnDestroyNotQuitting() {
    if (Tab* t = GoalTab())
        if (engine::GameObject* dot = t->notif.Get()) dot->SetActive(false);
}

// Shows a single reward: coins if there are some, otherwise gems. Reward pays both amounts, so a
// mission with both displays just the coins. The icon is changed for coins only; for gems the
// authored one stays.
void Mission::WriteReward() {
    if (coinsR.value > 0) {
        if (engine::UiImage* i = iconReward.Get(); i && !coinSprite.IsEmpty()) i->sprite = coinSprite;
        if (engine::Text* t = tReward.Get()) t->SetText(BigNumberFormatter::Format(coinsR));
    } else if (engine::Text* t = tReward.Get()) {
        t->SetText(std::to_string(gemsReward));
    }
}

void Mission::OnTextsChanged() {
    if (engine::Text* t = tMission.Get()) t->SetText(TrRef(*this, missionText));
    WriteReward();
}

}  // namespace Vornik
