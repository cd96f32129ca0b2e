/*
 * Drives a run through its states and keeps the counters that go with it. Start enters Home, whose
 * transition normally starts play from inside itself and then builds the map; Win and Lose leave
 * Playing and put up an end-of-level menu, through the pop-up queue when there is one. The state
 * is shared by the whole flow, so its changes go through setState, which tells listeners first and
 * then runs the transition. The event methods raise a counter before they notify, so listeners and
 * missions see the new total.
 */
#include "game/flow/Game.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "game/flow/MenuGame.h"
#include "game/flow/MenuHome.h"
#include "game/flow/MenuLose.h"
#include "game/flow/MenuWin.h"
#include "game/flow/PopupQueue.h"
#include "game/framework/DataManager.h"
#include "game/framework/ResourcesManager.h"
#include "game/level/Map.h"
#include "game/meta/MenuDailyMissions.h"
#include "game/meta/Mission.h"
#include "game/services/ABTestingManager.h"
#include "game/services/VnManager.h"

namespace Vornik {

namespace {
constexpr const char* kLoopKey = "Loop";
}

const char* Game::StateName(States s) {
    switch (s) {
        case States::None:
            return "None";
        case States::Home:
            return "Home";
        case States::Playing:
            return "Playing";
        case States::Lose:
            return "Lose";
        case States::Win:
            return "Win";
    }
    // Reached only by a value outside the enum, for example one cast from an integer.
    return "None";
}

void Game::Fields(engine::FieldVisitor& v) {
    v("purcentageZombHpPerLoop", purcentageZombHpPerLoop);
    v("purcentageZombDmgPerLoop", purcentageZombDmgPerLoop);
    v("killStreakKills", killStreakKills);
    v("killStreakSeconds", killStreakSeconds);
    v("menuHome", menuHome);
    v("menuGame", menuGame);
    v("menuLose", menuLose);
    v("menuWin", menuWin);
    v("menuDailyMissions", menuDailyMissions);
}

Map* Game::map() const {
    return _map.Get();
}

void Game::Wake() {
    VnBehaviour::Wake();
    setGame(this);
}

void Game::Start() {
    setState(States::Home);
}

// The play HUD in menuGame is not hidden here, so it can stay up behind the end-of-level menus.
void Game::HideMenus() {
    if (MenuHome* m = menuHome.Get()) m->Hide();
    if (MenuLose* m = menuLose.Get()) m->Hide();
    if (MenuWin* m = menuWin.Get()) m->Hide();
}

void Game::ShowEndOfLevelMenu(AMenu& menu) {
    PopupQueue* queue = PopupQueue::Of(*this);
    if (!queue) {
        menu.Display();
        return;
    }
    // The queue keeps the callback for later, so it holds a Ref and checks it instead of capturing
    // the menu's address.
    engine::Ref<AMenu> ref = &menu;
    queue->RequestActivation(menu.gameObject(), PopupPriority::EndOfLevel, [ref] {
        if (AMenu* m = ref.Get()) m->Back();
    });
}

void Game::setState(States s) {
    if (s == _state) return;
    // Stored before the listeners and the transition run, so a nested setState compares against
    // the new state and a repeated request for it stops at the test above.
    _state = s;
    onStateChange.Invoke(s);
    Toolbelt::VnManager* services = vnManager();
    switch (s) {
        case States::Home:
            HideMenus();
            if (MenuHome* m = menuHome.Get())
                m->Display();
            else
                setState(States::Playing);  // a scene without a home screen still plays
            // Runs after the nested Playing transition. With no home menu the order is: Home
            // listeners, Playing listeners, HUD shown, then the map is built; code reacting to
            // Playing must not expect the new map yet.
            Reset();
            break;
        case States::Playing:
            if (services && dataManager()) services->OnGameStarted(dataManager()->GetLevel());
            HideMenus();
            if (MenuGame* m = menuGame.Get()) m->Display();
            break;
        case States::Lose:
            if (services) services->OnGameFinished(false, 0);
            Cue("lose");
            HideMenus();
            if (MenuLose* m = menuLose.Get()) ShowEndOfLevelMenu(*m);
            break;
        case States::Win: {
            // Cleared on a win in loop mode and on challenge maps too, unlike the level counters
            // below.
            if (ResourcesManager* r = resourcesManager()) r->mapLast = {};
            // Reported before the counters move, so the services hear of the win while the saved
            // level is still the one just played.
            if (services) services->OnGameFinished(true, 0);
            Cue("win");
            // Asks the map that was just won: it stays in place until the next Home transition
            // replaces it.
            if (WinMovesLevelOn()) {
                Cue("level.up");
                if (DataManager* d = dataManager()) {
                    d->NextLevel();
                    d->NextMapLevel(1);
                }
                if (MenuDailyMissions* dm = menuDailyMissions.Get()) dm->UpdateDailyRewards();
            }
            // By now the counters have moved, so a win menu that reads the saved level sees the
            // next one.
            HideMenus();
            if (MenuWin* w = menuWin.Get()) ShowEndOfLevelMenu(*w);
            break;
        }
        case States::None:
            break;
    }
}

void Game::Win() {
    if (_state == States::Playing) setState(States::Win);
}

void Game::Lose() {
    if (_state != States::Playing) return;
    setState(States::Lose);
    // Comes after the whole Lose transition, menu request included. Win leaves the map's speed
    // alone.
    if (Map* m = map()) m->ChangeSpeed(0);
}

void Game::Reset() {
    if (Map* m = map()) world().Destroy(m->gameObject());
    // Dropped at once, so the early returns below leave map() null and not pointing at the object
    // being destroyed.
    _map.Reset();
    ResourcesManager* r = resourcesManager();
    if (!r) {
        engine::Log::Error("Game.Reset: no resources manager in the scene");
        return;
    }
    const engine::TemplateRef t = r->GetMap();
    if (t.IsEmpty()) {
        engine::Log::Error("Game.Reset: no map template for map level {}",
                           dataManager() ? dataManager()->GetMapLevel() : 0);
        return;
    }
    engine::GameObject* instance = engine::Templates::Instantiate(world(), t, gameObject());
    if (!instance) return;
    _map = instance->GetComponent<Map>();
    if (!_map) engine::Log::Error("map template \"{}\" has no Map component", t.path);
}

// Has the HUD's current mission check its progress; without a HUD or a mission nothing happens.
void Game::UpdateMission() {
    if (MenuGame* m = menuGame.Get())
        if (Mission* mission = m->currentMission()) mission->UpdateMission();
}

void Game::EventUpgrade() {
    Cue("upgrade");
    ++SessionUpgrades;
    OnUpgrade.Invoke();
    UpdateMission();
}

void Game::EventAllyUpgrade() {
    Cue("card.level");
    ++SessionAllyUpgrades;
    OnAllyUpgrade.Invoke();
    UpdateMission();
}

void Game::EventWeaponUpgrade() {
    Cue("card.level");
    ++SessionWeaponUpgrades;
    OnWeaponUpgrade.Invoke();
    UpdateMission();
}

void Game::EventZombieKilled() {
    ++zombiesKilled;
    // A streak is felt: so many kills inside a short window, counted again from zero after it.
    const double now = world().time.time;
    // The window is fixed at its first kill and does not slide. With 3 kills in 2 seconds, kills
    // at 10, 11 and 11.5 make a streak; with kills at 10, 11.9 and 12.1 the third comes 2.1 s
    // after the start, so it opens a new window and counts as 1. The very low initial start time
    // makes the first kill open a window too.
    if (now - _streakStart > killStreakSeconds) {
        _streakStart = now;
        _streakKills = 0;
    }
    // Equality, not at-least, gives one cue per window: a fourth kill inside it is silent.
    if (++_streakKills == killStreakKills) Cue("kill.streak");
    Onkill.Invoke();
    UpdateMission();
}

// This event and the four after it only count and notify; they do not refresh the current mission
// as upgrades and kills do.
void Game::EventBoost() {
    ++boostsUsed;
    OnBoost.Invoke();
}

void Game::EventMerge() {
    ++merges;
    OnMerge.Invoke();
}

void Game::EventSummon() {
    ++summons;
    OnSummon.Invoke();
}

void Game::EventChallenge() {
    ++challengesPlayed;
    OnChallenge.Invoke();
}

void Game::EventDealBought() {
    ++dealsBought;
    OnDealBought.Invoke();
}

void Game::EnableLoop(bool enable) {
    // The saved flag is what GameLoop() reads; the HUD call below only changes what is displayed.
    if (DataManager* d = dataManager()) d->SetBool(kLoopKey, enable);
    if (MenuGame* m = menuGame.Get()) m->EnableLoop(enable);
}

bool Game::WinMovesLevelOn() const {
    const Map* m = map();
    // A non-empty challengerKey marks a challenge map. With no map loaded the win counts as an
    // ordinary one.
    return !GameLoop() && !(m && !m->challengerKey.empty());
}

bool Game::GameLoop() const {
    DataManager* d = dataManager();
    return d && d->GetBool(kLoopKey);
}

bool Game::AbLongBiomes() const {
    Toolbelt::VnManager* services = vnManager();
    Toolbelt::ABTestingManager* ab = services ? services->abTestingManager() : nullptr;
    // Without services or a testing manager the answer is false, so the player gets the ordinary
    // biomes.
    return ab && ab->IsPlayerSample("long-biomes");
}

}  // namespace Vornik
