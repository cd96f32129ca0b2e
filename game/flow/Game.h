#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

namespace Vornik {

class AMenu;
class Map;
class MenuDailyMissions;
class MenuGame;
class MenuHome;
class MenuLose;
class MenuWin;

// The flow of play: the current state, the level's map instance, which menu is up, the loop mode and
// the run counters the missions read. On its first frame it enters Home, which builds the level's map
// and (through the home menu) starts play at once.
class Game : public VnBehaviour {
public:
    enum class States { None = 0, Home = 1, Playing = 2, Lose = 3, Win = 4 };
    static const char* StateName(States s);

    // Tuning read by zombies: life and damage growth per hundred levels.
    float purcentageZombHpPerLoop = 0.25f;
    float purcentageZombDmgPerLoop = 10;
    bool popupDisplayed = false;
    // This many kills within this many seconds of game time make a streak the player feels.
    int killStreakKills = 3;
    float killStreakSeconds = 2;
    int NbOfGames = 0;

    engine::Event<> OnUpgrade;
    engine::Event<> OnAllyUpgrade;
    engine::Event<> OnWeaponUpgrade;
    engine::Event<> Onkill;
    engine::Event<> OnBoost;
    // The player's other systems, which daily missions count too: a merge on the board, a summon
    // (one per batch, gems or advert), a challenge started, a daily deal bought.
    engine::Event<> OnMerge;
    engine::Event<> OnSummon;
    engine::Event<> OnChallenge;
    engine::Event<> OnDealBought;

    // Counted since the application started; never saved.
    int SessionUpgrades = 0;
    int SessionAllyUpgrades = 0;
    int SessionWeaponUpgrades = 0;
    int zombiesKilled = 0;
    int boostsUsed = 0;
    int merges = 0;
    int summons = 0;
    int challengesPlayed = 0;
    int dealsBought = 0;
    bool buy30weapons = false;
    bool buy30survivors = false;

    engine::Event<States> onStateChange;

    engine::Ref<MenuHome> menuHome;
    engine::Ref<MenuGame> menuGame;
    engine::Ref<MenuLose> menuLose;
    engine::Ref<MenuWin> menuWin;
    engine::Ref<MenuDailyMissions> menuDailyMissions;

    States state() const { return _state; }
    // Changes state and runs the transition; re-entrant (showing the home menu sets Playing inside
    // the Home transition). Writing the current state does nothing.
    void setState(States s);
    Map* map() const;

    // Only from Playing; a late kill after a defeat or a defeat after a victory changes nothing.
    void Win();
    void Lose();
    // Replaces the level instance with the template the resources manager picks.
    void Reset();

    void EventUpgrade();
    void EventAllyUpgrade();
    void EventWeaponUpgrade();
    void EventZombieKilled();
    void EventBoost();
    void EventMerge();
    void EventSummon();
    void EventChallenge();
    void EventDealBought();

    void EnableLoop(bool enable);
    bool GameLoop() const;
    // A win moves the level counter on only outside loop mode and outside challenge maps.
    bool WinMovesLevelOn() const;
    bool AbLongBiomes() const;

    void Wake() override;
    void Start() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void HideMenus();
    // Through the pop-up queue: an end-of-level menu takes the screen from any pop-up, which comes
    // back once the menu closes.
    void ShowEndOfLevelMenu(AMenu& menu);
    void UpdateMission();

    States _state = States::None;
    double _streakStart = -1e9;
    int _streakKills = 0;
    engine::Ref<Map> _map;
};

}  // namespace Vornik
