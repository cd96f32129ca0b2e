#pragma once
#include "engine/core/World.h"
#include "engine/math/Vec.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}
namespace Vornik {
class Item;
class ItemShop;
class MergeController;
}  // namespace Vornik

namespace vornikapp {

// A bot that plays as a sensible new player does: it buys the cheapest useful upgrade it can pay
// for (damage and life first), presses Next and Retry on the end-of-level menus, lets a hopeless
// level drop it into loop mode and leaves loop mode after a few wins there, looks into the
// weapons, allies, shop, summon, merge and challenges tabs when they are open (a screen it does
// not know that takes a tab press gets the back key, as a player's phone sends it; a lost challenge
// keeps it off challenges for a while; on the merge board it merges equal pieces, opens chests, sells
// the pieces only worth their gems and spends its energy on the fullest generator), and collects the
// daily missions when the Daily button shows its dot. It reads the game's state but acts only by
// pressing and releasing the pointer at objects' screen centres, through the event system, so it
// meets the same overlays and locks a player does. Its decisions depend on the game's state only: a
// headless run with a seed repeats exactly.
//
// It also keeps the balance report: one row each time a new level is reached.
class Autoplay : public engine::WorldService {
public:
    // Real seconds between two actions: about a player's tapping pace, and long enough for the
    // press effects to end before the next press.
    static constexpr double kActionGap = 0.25;
    // Loop-mode wins before the bot takes the next-level button out of loop mode.
    static constexpr int kLoopWinsBeforeLeaving = 3;
    // Losses in a row on one level that the bot retries before letting the game send it to loop mode.
    static constexpr int kRetriesPerLevel = 2;
    // Game seconds between two visits of the weapons, allies and summon tabs.
    static constexpr double kTabVisitGap = 60.0;
    // Game seconds after a lost challenge before the bot starts it again.
    static constexpr double kChallengeRest = 600.0;

    // What came in and went out of one currency since the start. Read once a frame, so an earning
    // and a spending of the same frame count only as their difference.
    struct Flow {
        double earned = 0;
        double spent = 0;
    };

    struct Snapshot {
        int level = 0;
        int mapLevel = 0;     // the map template's level, which loop mode and the map list can set apart
        double gameTime = 0;  // game seconds since the start (time scale applied)
        double realTime = 0;  // real seconds since the start
        double coinsValue = 0;
        int64_t coinsExponent = 0;
        int gems = 0;
        int disks = 0;
        int energy = 0;
        int missionIndex = 0;  // the level mission the chain is on
        int deaths = 0;        // every loss since the start
        int loopWins = 0;
        double energyBelowFull = 0;  // game seconds with the energy pool below its maximum
        double challengeTime = 0;    // game seconds spent on challenge maps
        std::string weapon;          // the equipped one
        std::vector<std::string> team;
        std::map<std::string, int> upgrades;  // row title -> level
        std::map<std::string, Flow> flows;    // "coins", "gems", "disks", "energy"
        std::map<std::string, int> uses;      // system -> times used since the start
    };

    // Something new for the player: a tab, a challenge, a rarity tier, a weapon or ally card that the
    // level opens or that is first owned, a merge piece first seen on the board.
    struct Unlock {
        std::string what;
        double gameTime = 0;
        int level = 0;
    };

    explicit Autoplay(engine::World& world) : _world(world) {}

    void EndOfFrame(engine::World& world) override;

    const std::vector<Snapshot>& levels() const { return _levels; }
    // The rows the report's ten-minute windows and the plot read (see KeepSample), the newest last.
    const std::vector<Snapshot>& samples() const { return _samples; }
    const std::vector<Unlock>& unlocks() const { return _unlocks; }
    const Snapshot& last() const { return _last; }
    // Game seconds of each loss, in order.
    const std::vector<double>& deathTimes() const { return _deathTimes; }
    int64_t actions() const { return _actions; }

private:
    // Starts a press on `o` when it is on screen and in front at its centre; false otherwise.
    bool Press(const engine::GameObject* o);
    // Presses the close button of whatever covers `target`; false when it has none.
    bool Dismiss(const engine::GameObject* cover, const engine::GameObject* target);
    bool Decide();
    bool DecideUpgrade();
    // Drags the list `view` so that `target` (a screen rect below or above it) comes into view.
    bool ScrollTowards(const engine::GameObject& target, const engine::GameObject& view);
    // Presses `o`, or scrolls the list it sits in toward it when it is out of the list's view.
    bool PressOrScroll(const engine::GameObject* o);
    bool DecideOtherTabs();
    bool PressInPanel(const engine::GameObject& panels);
    bool DecideWeapons(const engine::GameObject& panels);
    bool DecideAllies(const engine::GameObject& panels);
    bool DecideSummons(const engine::GameObject& panels);
    bool DecideShop(const engine::GameObject& panels);
    bool DealWorthItsGems(const Vornik::ItemShop& deal) const;
    // The gems the cheapest deal on sale and worth them asks for, kept from the summons (0: none).
    int DealGemsKept(const engine::GameObject& panels) const;
    bool DecideChallenges(const engine::GameObject& panels);
    bool DecideBoost();
    // Gems kept for a thirty-summon the level mission asks for; 0 when it asks none.
    int GemsWanted() const;
    // The price of the cheapest skin not owned that is worth saving for; 0 when none.
    int NextCheapSkinPrice() const;
    // Gems a prize costs in the cheapest paid summon per prize; 0 when there is none.
    double SummonPrizePrice() const;
    // The back key, as a player's phone sends it; false when nothing on screen took it.
    bool PressBack();
    bool DecideDailies();
    bool DecideMerge(const engine::GameObject& panels);
    // Makes room on a full board with nothing to merge: selects the cheapest loose piece, then sells
    // or trashes it and confirms. With `room`, only a piece that SellsOnly is sold.
    bool ClearBoard(const engine::GameObject& panels, const std::vector<Vornik::Item*>& items,
                    const Vornik::MergeController& controller, bool room);
    // A free plain piece whose kind merges no further: its only worth is its price in gems.
    bool SellsOnly(const Vornik::MergeController& controller, const Vornik::Item* i) const;
    // Presses at `from`, moves to `to` over a few frames and releases there (a drag of a piece).
    void DragBetween(engine::Vec2 from, engine::Vec2 to);
    bool CloseOverlay();
    void Observe();
    // The currencies' flows and the energy's time below full, every frame.
    void Account();
    // New tabs, challenges, tiers, cards and merge pieces since the last look.
    void LookForUnlocks();
    void Unlocked(const std::string& what);
    // Counts one use of a system the bot acted on.
    void Use(const std::string& system) { ++_uses[system]; }
    Snapshot Take() const;
    void KeepSample(const Snapshot& sample);

    engine::World& _world;
    // Pointer input still to come, one event a frame (the release of a press, the moves of a drag).
    struct PointerStep {
        int action;  // engine::PointerAction
        float x, y;
    };
    std::vector<PointerStep> _pending;
    size_t _pendingAt = 0;
    bool _dismissing = false;
    bool _clearing = false;  // a piece was selected to make room
    double _nextAction = 0;  // real time
    int64_t _actions = 0;

    int _lastState = -1;
    int _lastLevel = 0;
    int _lossesHere = 0;
    int _loopWins = 0;
    int _deaths = 0;
    double _nextTabVisit = kTabVisitGap;
    int _tabVisit = 0;  // which of the other tabs is being visited; 0: none
    int _tabVisitClicks = 0;
    int _tabPressTries = 0;                        // presses of the visited tab that did not open it
    std::map<std::string, double> _challengeRest;  // challenge key -> game time it may start again
    size_t _nextChallenge = 0;
    bool _nextSummonAllies = false;
    bool _saveForSkin = false;  // a summon was bought: the next cheap skin comes before another
    double _nextBoost = 0;
    double _nextFreeSummon = 0;
    double _nextSample = 0;

    // Currency accounting.
    bool _accounted = false;
    double _coinsSeen = 0;
    int _gemsSeen = 0, _disksSeen = 0, _energySeen = 0;
    double _lastFrameTime = 0;
    double _energyBelowFull = 0;
    double _challengeTime = 0;
    bool _challengeDue = false;  // a challenge waits for the start of the next level
    std::map<std::string, Flow> _flows;
    std::map<std::string, int> _uses;
    std::map<std::string, bool> _seen;  // unlock name -> already there
    bool _firstLook = true;
    bool _boardLooked = false;

    std::vector<Snapshot> _levels;
    std::vector<Snapshot> _samples;
    std::vector<Unlock> _unlocks;
    std::vector<double> _deathTimes;
    Snapshot _last;
};

// Game seconds of one window of the report's per-window figures.
inline constexpr double kReportWindowSeconds = 600;
// Game seconds between two points of the plot's held currencies.
inline constexpr double kHeldPointSeconds = 60;

// How long one level held the bot: from reaching it to reaching the next, with the losses between.
// Challenges played meanwhile are counted apart: they are not the level's own difficulty.
struct LevelTime {
    int level = 0;
    double start = 0;
    double seconds = 0;           // on the level's own map
    double challengeSeconds = 0;  // on challenge maps, between reaching the level and the next one
    int losses = 0;
};
std::vector<LevelTime> LevelTimes(const std::vector<Autoplay::Snapshot>& levels);

// The report's windows of `windowSeconds` game seconds: level times, losses, each currency held at
// the end, earned and spent in the window, the energy's share of time below full, the level
// mission, the equipment, each system's uses and what unlocked. Only whole windows are listed.
nlohmann::json ReportWindows(const std::vector<Autoplay::Snapshot>& samples,
                             const std::vector<Autoplay::Snapshot>& levels,
                             const std::vector<double>& deathTimes,
                             const std::vector<Autoplay::Unlock>& unlocks, double endTime,
                             double windowSeconds);

// Writes the balance report as JSON at `path` and its plot as SVG next to it (`path` with the
// extension .svg). False with a message when a file cannot be written.
bool WriteBalanceReport(const Autoplay& bot, const std::string& path, std::string& error);

// The SVG plot of a report: level reached against game time as a staircase that holds each level
// until the next one (and the last one until `last`), and a tick for each death; with samples, a
// panel of the currencies held and one of the systems used per ten minutes below it.
std::string BalancePlotSvg(const std::vector<Autoplay::Snapshot>& levels, const Autoplay::Snapshot& last,
                           const std::vector<double>& deathTimes,
                           const std::vector<Autoplay::Snapshot>& samples = {});

}  // namespace vornikapp
