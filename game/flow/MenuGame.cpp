/*
 * Runs the play HUD: it writes coins, gems and profile level into their texts, holds the current
 * mission, switches tabs and answers the back key. Saved values live in the data manager, so the
 * update methods read them afresh and must be called after a change. Waking creates the mission
 * and records the normal level colour; Start then hooks up the back key and buttons and applies
 * the loop look, which relies on that colour. Jumping to the next level goes back through Game,
 * whose Home transition rebuilds the map.
 */
#include "game/flow/MenuGame.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/BackKey.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/collection/AlliesList.h"
#include "game/collection/SummonReveal.h"
#include "game/collection/WeaponsList.h"
#include "game/flow/Game.h"
#include "game/flow/MenuPortals.h"
#include "game/flow/PopupQueue.h"
#include "game/flow/ScreenFlight.h"
#include "game/flow/Tab.h"
#include "game/flow/UI_LevelProgressBar.h"
#include "game/framework/DataManager.h"
#include "game/framework/ResourcesManager.h"
#include "game/merge/EnergyPopup.h"
#include "game/merge/Item.h"
#include "game/merge/ItemObserver.h"
#include "game/meta/ButtonDailyMissions.h"
#include "game/meta/MenuChallenges.h"
#include "game/meta/Mission.h"
#include "game/meta/NoGemPopup.h"
#include "game/progression/BBoost.h"
#include "game/progression/Player.h"
#include "game/progression/UpStats.h"
#include "game/services/SettingManager.h"
#include "game/services/VnManager.h"

#include <string>

namespace Vornik {

namespace {
// A kill's coins: pixels apart where they start, and seconds of flight, each a little later.
constexpr float kKillCoinSpread = 14;
constexpr float kKillCoinSeconds = 0.45f;
constexpr float kKillCoinStagger = 0.06f;
}  // namespace

void MenuGame::Fields(engine::FieldVisitor& v) {
    v("bSetting", bSetting);
    v("tCoins", tCoins);
    v("tGems", tGems);
    v("tLevel", tLevel);
    v("tProfilLevel", tProfilLevel);
    v("levelProgressBar", levelProgressBar);
    v("rewardsLayer", rewardsLayer);
    v("rewardsLayerGone", rewardsLayerGone);
    v("bNextLevel", bNextLevel);
    v("loopFeedback", loopFeedback);
    v("tabs", tabs);
    v("upStats", upStats);
    v("coinsPos", coinsPos);
    v("gemsPos", gemsPos);
    v("missionPos", missionPos);
    v("dailyMission", dailyMission);
    v("weaponList", weaponList);
    v("alliesList", alliesList);
    v("menuPortals", menuPortals);
    v("menuChallenges", menuChallenges);
    v("rewardPos", rewardPos);
    v("menuDoor", menuDoor);
    v("missionLoop", missionLoop);
    v("fingers", fingers);
    v("bBoost", bBoost);
    v("popupShop", popupShop);
    v("summonReveal", summonReveal);
    v("killCoin", killCoin);
    v("noGemPopup", noGemPopup);
    v("scrollRect", scrollRect);
}

Mission* MenuGame::currentMission() const {
    return _currentMission.Get();
}

void MenuGame::Wake() {
    AMenu::Wake();
    NewMission();
    // Recorded before Start calls EnableLoop, which may overwrite the colour and needs this one to
    // restore it.
    if (engine::Text* t = tLevel.Get()) _baseLevelColor = t->color;
}

void MenuGame::Start() {
    // The handler belongs to a world service, so it holds a Ref and not the raw pointer. With the
    // HUD gone or inactive it returns false, the same answer GoBack gives when there is nothing to
    // close.
    world().Service<engine::BackKey>().handler = [self = engine::Ref<MenuGame>(this)] {
        MenuGame* hud = self.Get();
        return hud && hud->gameObject()->activeInHierarchy() && hud->GoBack();
    };
    if (engine::GameObject* p = popupShop.Get()) p->SetActive(false);
    UpdateCoins();
    UpdateGems();
    // A profile level of 0 is raised to 1 before it is first shown.
    if (DataManager* d = dataManager(); d && d->GetInt(PROFIL) == 0) d->SetInt(PROFIL, 1);
    UpdateProfil();
    if (engine::Button* b = bSetting.Get())
        b->onClick.AddListener(this, [this] {
            // Looked up at each click and not once in Start, so the button follows whichever panel
            // the services hold at that moment.
            Toolbelt::VnManager* services = vnManager();
            if (Toolbelt::SettingManager* s = services ? services->settingManager() : nullptr)
                s->Show();
            else
                engine::Log::Warn("settings button: no settings panel in the scene");
        });
    if (engine::Button* b = bNextLevel.Get()) b->onClick.AddListener(this, [this] { NextLevel(); });
    Game* g = game();
    // Restores the loop look from the saved flag; with no game the HUD starts in its normal look.
    EnableLoop(g && g->GameLoop());
}

void MenuGame::UpdateCoins() {
    if (engine::Text* t = tCoins.Get())
        if (Player* p = player()) t->SetText(p->GetCoinsFormated());
    // The upgrade rows are refreshed even when there is no coin text, so one call after a change
    // of coins updates both.
    UpdateUpStats();
}

void MenuGame::UpdateGems() {
    if (engine::Text* t = tGems.Get())
        if (DataManager* d = dataManager())
            t->SetText(std::to_string(d->GetIntInRange(Player::GEMS, 0, 0, INT32_MAX)));
    // Fires even when the gem text or the data manager is absent, so listeners should read the
    // balance themselves.
    OnUpdateGems.Invoke();
}

void MenuGame::UpdateProfil() {
    if (engine::Text* t = tProfilLevel.Get())
        if (DataManager* d = dataManager())
            t->SetText(std::to_string(d->GetIntInRange(PROFIL, 0, 0, INT32_MAX)));
}

void MenuGame::LevelUpProfil() {
    if (engine::Text* t = tProfilLevel.Get())
        if (engine::GameObject* badge = t->gameObject()->parent())
            engine::tween::PunchScale(badge, engine::Vec3{kProfilPunch, kProfilPunch, kProfilPunch},
                                      kProfilPunchSeconds, kProfilPunchVibrato, kProfilPunchElasticity);
    // The level rises even when there is no badge to animate, and it is stored before the text is
    // rewritten from it.
    if (DataManager* d = dataManager()) d->AddToInt(PROFIL, 1);
    UpdateProfil();
}

void MenuGame::UpdateUpStats() {
    for (const engine::Ref<UpStats>& row : upStats)
        if (UpStats* r = row.Get()) r->UpdateUpgrade();
}

void MenuGame::NewMission() {
    DataManager* d = dataManager();
    ResourcesManager* r = resourcesManager();
    const int m = d ? d->GetIntInRange(MISSION, 0, 0, INT32_MAX) : 0;
    // The fallback once the authored list runs out: with 10 missions, a saved index of 9 picks the
    // last one and 10 keeps missionLoop.
    engine::TemplateRef t = missionLoop;
    if (r && m >= 0 && m < static_cast<int>(r->missions.size())) t = r->missions[static_cast<size_t>(m)];
    // Dropped before the early returns, so an empty template or a failed instance leaves no
    // current mission.
    _currentMission.Reset();
    if (t.IsEmpty()) return;
    engine::GameObject* parent = missionPos.Get();
    engine::GameObject* instance = engine::Templates::Instantiate(world(), t, parent ? parent : gameObject());
    if (!instance) return;
    _currentMission = instance->GetComponent<Mission>();
    if (!_currentMission) engine::Log::Error("mission template \"{}\" has no Mission component", t.path);
}

// Changes only the look. Game::EnableLoop stores the flag and then calls this, so call that one to
// change the mode itself.
void MenuGame::EnableLoop(bool enable) {
    _loopShown = enable;
    ShowNextLevel(enable);
    if (engine::GameObject* o = loopFeedback.Get()) o->SetActive(enable);
    if (engine::Text* t = tLevel.Get()) t->color = enable ? kLoopLevelColor : _baseLevelColor;
}

void MenuGame::ShowNextLevel(bool show) {
    if (engine::Button* b = bNextLevel.Get()) b->gameObject()->SetActive(show);
}

void MenuGame::CloseDoor(bool close) {
    if (engine::Animator* a = menuDoor.Get()) a->SetBool(DOOR_CLOSE, close);
}

void MenuGame::NextLevel() {
    CloseDoor(false);
    Game* g = game();
    // Loop mode, the last map and the map level are all settled before the Home transition,
    // because that is where Game picks and builds the new map.
    if (g) g->EnableLoop(false);
    if (ResourcesManager* r = resourcesManager()) r->mapLast = {};
    if (DataManager* d = dataManager()) d->NextMapLevel(kNextLevelJump);
    if (g) {
        g->setState(Game::States::Home);
        // Does nothing when the home menu has already started play inside the Home transition;
        // otherwise it starts play here.
        g->setState(Game::States::Playing);
    }
    if (MenuChallenges* c = menuChallenges.Get()) c->EnableChallenges(true);
}

// Closes first and opens last, so the requested tab ends open even though the loop closes it too.
// Locked tabs are left untouched by the loop, and a null tab just closes the others.
void MenuGame::ActivateTab(Tab* tab) {
    for (const engine::Ref<Tab>& ref : tabs)
        if (Tab* t = ref.Get(); t && !t->locked()) t->CloseTab();
    if (tab) tab->OpenTab();
}

// Gives the first unlocked open tab, or -1 when there is none; callers must test for that before
// indexing.
int MenuGame::OpenTabIndex() const {
    for (size_t i = 0; i < tabs.size(); ++i)
        if (Tab* t = tabs[i].Get(); t && !t->locked() && t->isOpen()) return static_cast<int>(i);
    return -1;
}

void MenuGame::FlyCoinsFrom(engine::Vec2 screen, int count) {
    engine::GameObject* target = coinsPos.Get();
    engine::RectTransform* goal = target ? target->GetComponent<engine::RectTransform>() : nullptr;
    // No goal to fly to or no coin template means no effect at all, not an error.
    if (!goal || killCoin.IsEmpty()) return;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* coin = engine::Templates::Instantiate(world(), killCoin, gameObject());
        // Just above the prizes on their way: over the panels, under the pop-ups and the summon
        // reveal, and apart from the prizes, which are counted by their layers.
        if (coin)
            if (const engine::GameObject* prizes = rewardsLayerGone.Get();
                prizes && prizes->parent() == gameObject())
                coin->SetSiblingIndex(prizes->siblingIndex() + 1);
        engine::RectTransform* rect = coin ? coin->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) {
            // Without a rectangle the coin cannot be flown, and the flight is what would have
            // removed it.
            if (coin) world().Destroy(coin);
            continue;
        }
        // Spread and staggered by their index, not by the random source: the fight's draws stay
        // the same with or without the coins.
        const engine::Vec2 from =
            screen + engine::Vec2{(static_cast<float>(i) - (count - 1) / 2.0f) * kKillCoinSpread, 0};
        // Coins leave together but take longer by index, so they land one after another: 0.45,
        // 0.51 and 0.57 s for three.
        FlyToAndVanish(*coin, *rect, *goal, from, kKillCoinSeconds + kKillCoinStagger * static_cast<float>(i),
                       engine::Ease::InQuad);
    }
}

// Closes one thing per press, trying the settings panel first, then the pop-up queue, the merge
// dialogs and last the open tab. True means the press was used. A new overlay should be added at
// the place that matches what it covers, or the key would close something beneath it.
bool MenuGame::GoBack() {
    Toolbelt::VnManager* services = vnManager();
    if (Toolbelt::SettingManager* s = services ? services->settingManager() : nullptr;
        s && s->gameObject()->activeInHierarchy()) {
        s->Hide();
        return true;
    }
    if (PopupQueue* q = PopupQueue::Of(*this); q && q->Back()) return true;
    // The merge board's own dialogs, over its panel: a sale to confirm, the energy refill offer.
    for (ItemObserver* o : gameObject()->GetComponentsInChildren<ItemObserver>())
        if (o->CloseDialog()) return true;
    for (EnergyPopup* p : gameObject()->GetComponentsInChildren<EnergyPopup>())
        if (p->Close()) return true;
    Tab* home = nullptr;
    for (const engine::Ref<Tab>& ref : tabs)
        if (Tab* t = ref.Get(); t && !home && t->openByDefault && !t->locked()) home = t;
    const int open = OpenTabIndex();
    // Nothing to go back to: no home tab, no open tab, or home already open. The test for a
    // negative index must stay ahead of the indexing.
    if (!home || open < 0 || tabs[static_cast<size_t>(open)].Get() == home) return false;
    ActivateTab(home);
    return true;
}

void MenuGame::OpenPopUpShop() {
    // Goes through the queue at shop-offer priority, so it takes its turn with the other pop-ups
    // and is not simply switched on over them.
    PopupQueue::ShowActivation(*this, popupShop.Get(), PopupPriority::ShopOffer);
}

void MenuGame::EnableScroll(bool enable) {
    if (engine::ScrollRect* s = scrollRect.Get()) s->SetEnabled(enable);
}

// Takes the game so that callers need no checks of their own: a null game, a missing HUD or an
// index outside the list is ignored.
void MenuGame::HideFinger(Game* game, int index) {
    MenuGame* hud = game ? game->menuGame.Get() : nullptr;
    if (!hud || index < 0 || index >= static_cast<int>(hud->fingers.size())) return;
    if (engine::GameObject* f = hud->fingers[static_cast<size_t>(index)].Get()) f->SetActive(false);
}

void MenuGame::ShowFinger(Game* game, int index) {
    MenuGame* hud = game ? game->menuGame.Get() : nullptr;
    if (!hud || index < 0 || index >= static_cast<int>(hud->fingers.size())) return;
    if (engine::GameObject* f = hud->fingers[static_cast<size_t>(index)].Get()) f->SetActive(true);
}

// These texts are written by code, so they are rebuilt here from the current values; the upgrade
// rows follow through UpdateCoins.
void MenuGame::OnTextsChanged() {
    UpdateCoins();
    UpdateGems();
    UpdateProfil();
}

}  // namespace Vornik
