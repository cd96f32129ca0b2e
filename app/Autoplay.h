#pragma once
#include "engine/core/World.h"
#include "engine/math/Vec.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace vornikapp {

// A bot that plays as a sensible new player does: it buys the cheapest useful upgrade it can pay
// for (damage and life first), presses Next and Retry on the end-of-level menus, lets a hopeless
// level drop it into loop mode and leaves loop mode after a few wins there, looks into the
// weapons, allies, summon, merge and challenges tabs when they are open (a lost challenge keeps it
// off challenges for a while; on the merge board it merges equal pieces, opens chests and spends its
// energy on the generator), and collects the daily missions when the Daily button shows its dot. It reads the game's state but acts only by
// pressing and releasing the pointer at objects' screen centres, through the event system, so it
// meets the same overlays and locks a player does. Its decisions depend on the game's state only:
// a headless run with a seed repeats exactly.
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
    // Game seconds after a lost challenge before the bot starts another one.
    static constexpr double kChallengeRest = 600.0;

    struct Snapshot {
        int level = 0;
        int mapLevel = 0;     // the map template's level, which loop mode and the map list can set apart
        double gameTime = 0;  // game seconds since the start (time scale applied)
        double realTime = 0;  // real seconds since the start
        double coinsValue = 0;
        int64_t coinsExponent = 0;
        int gems = 0;
        int deaths = 0;  // every loss since the start
        int loopWins = 0;
        std::map<std::string, int> upgrades;  // row title -> level
    };

    explicit Autoplay(engine::World& world) : _world(world) {}

    void EndOfFrame(engine::World& world) override;

    const std::vector<Snapshot>& levels() const { return _levels; }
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
    // Drags the upgrade list so that `target` (a screen rect below or above its view) comes into view.
    bool ScrollTowards(const engine::GameObject& target);
    bool DecideOtherTabs();
    bool PressInPanel(const engine::GameObject& panels);
    bool DecideDailies();
    bool DecideMerge(const engine::GameObject& panels);
    // Presses at `from`, moves to `to` over a few frames and releases there (a drag of a piece).
    void DragBetween(engine::Vec2 from, engine::Vec2 to);
    bool CloseOverlay();
    void Observe();
    Snapshot Take() const;

    engine::World& _world;
    // Pointer input still to come, one event a frame (the release of a press, the moves of a drag).
    struct PointerStep {
        int action;  // engine::PointerAction
        float x, y;
    };
    std::vector<PointerStep> _pending;
    size_t _pendingAt = 0;
    bool _dismissing = false;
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
    double _challengesFrom = 0;  // game time from which the bot starts challenges again
    double _nextSample = 0;

    std::vector<Snapshot> _levels;
    std::vector<double> _deathTimes;
    Snapshot _last;
};

// Writes the balance report as JSON at `path` and its plot as SVG next to it (`path` with the
// extension .svg). False with a message when a file cannot be written.
bool WriteBalanceReport(const Autoplay& bot, const std::string& path, std::string& error);

// The SVG plot of a report: level reached against game time as a staircase that holds each level
// until the next one (and the last one until `last`), and a tick for each death.
std::string BalancePlotSvg(const std::vector<Autoplay::Snapshot>& levels, const Autoplay::Snapshot& last,
                           const std::vector<double>& deathTimes);

}  // namespace vornikapp
