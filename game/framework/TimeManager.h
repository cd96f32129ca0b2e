#pragma once
#include "engine/core/Routine.h"
#include "game/framework/Singleton.h"
#include "game/framework/TimeScaler.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace Vornik {

// Sole writer of the engine's time scale and fixed physics step. Features that change the speed of
// the game (boosts, the slow motion of a group's last kill) add weighted entries instead of writing
// the scale, and an advert freezes the game through a pause count that sits above every entry.
//
// The static operations act on the registered instance; without one they log a warning and do
// nothing (`Set` still returns the entry, which then never reads as active).
class TimeManager : public Singleton<TimeManager> {
public:
    static constexpr int LOWEST_PRIORITY = std::numeric_limits<int>::min();
    static constexpr int HIGHEST_PRIORITY = std::numeric_limits<int>::max();

    // Adds an entry that removes itself after `time` seconds of real time, so an effect lasts as
    // long on the wall clock whatever speed it (or an advert) gives the game meanwhile.
    static TimeScaler Set(float timeScaleValue, float time, TimeScaler::Type type = TimeScaler::Type::fix,
                          int weight = HIGHEST_PRIORITY);
    // Adds an entry that stays until `Remove` or `ResetTimeScale`.
    static TimeScaler Set(const TimeScaler& timeScaler);
    // Removes the first equal entry, if any; re-applies the scale either way.
    static void Remove(const TimeScaler& timeScaler);
    static bool IsActive(const TimeScaler& timeScaler);
    // Drops every entry and its pending timer; a pause in progress stays.
    static void ResetTimeScale();

    // The advert's freeze. Counted, so nested pauses need as many releases. While paused the
    // engine's time scale is 0 whatever the entries say; entries still come and go (timers run on
    // real time), and the last release resumes at the fold of the entries present then.
    static void SetPaused(bool paused);
    static bool IsPaused();

    void Wake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The scale last written to the engine (0 while paused).
    float TimeScale = 1;

private:
    // A timed entry waiting for its removal; `due` is on the world's real-time clock, so the
    // removal can be re-armed after the timers were dropped by a deactivation.
    struct PendingRemoval {
        uint64_t id = 0;
        TimeScaler entry;
        double due = 0;
        engine::RoutineHandle timer;
    };

    static TimeManager* Active(const char* operation);
    void Add(const TimeScaler& entry);
    void RemoveEntry(const TimeScaler& entry);
    void Arm(PendingRemoval& pending);
    void Expire(uint64_t id);
    void DropPending();
    void Apply();

    std::vector<TimeScaler> _scaler;  // ascending weight; equal weights in order of arrival
    // The configured step, captured at wake; the written step is this times the scale.
    float _baseFixedDt = 0.02f;
    int _pauseCount = 0;
    std::vector<PendingRemoval> _pending;
    uint64_t _nextRemovalId = 1;
};

}  // namespace Vornik
