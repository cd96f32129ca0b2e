#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/flow/AMenu.h"

#include <cstdint>
#include <vector>

namespace engine {
class Text;
}

namespace Vornik {

class DailyMission;

// The daily missions panel. Its missions come back once a day at `resetHour` UTC: the panel keeps
// the day of the missions on display (a count of reset hours since 1970) under "DAILIES_DAY" and
// starts a new day when the clock has passed a later reset hour, at start (however long the game
// was closed) or while it runs. A clock set back never brings a day back: the missions wait until
// the clock is past the day on display again. The missions' state ("DAILIES") is written when the
// data store saves, and at once when a mission is collected or the day turns.
//
// The day a new one replaces is kept too ("DAILIES_LEFT", "DAILIES_LEFT_DAY"): a clock sent years
// ahead and back finds a stored day it takes for damaged, and then shows the day it left, as it
// was, when that day is today, so what was collected today is not collectable again.
//
// The panel stays active for the whole scene so its missions count the run's events while it is
// closed; the HUD button moves it on and off screen.
class MenuDailyMissions : public AMenu {
public:
    static constexpr const char* DAILIES = "DAILIES";
    static constexpr const char* DAILIES_DAY = "DAILIES_DAY";
    static constexpr const char* DAILIES_LEFT = "DAILIES_LEFT";
    static constexpr const char* DAILIES_LEFT_DAY = "DAILIES_LEFT_DAY";
    static constexpr int64_t kDayMs = 86'400'000;
    static constexpr int64_t kHourMs = 3'600'000;
    // A stored day further ahead of the clock than this is damaged, not a clock set back.
    static constexpr int64_t kMaxDaysAhead = 366;

    int resetHour = 0;
    // Optional: the time left until the next day's missions.
    engine::Ref<engine::Text> tCountdown;

    // Finds the missions and applies the saved state of the day.
    void Init();
    // A new day: every mission waits again from zero; saved at once.
    void ResetDailies();
    // Refreshes the rewards shown, which grow with the level.
    void UpdateDailyRewards();
    void OnSave();

    // The day a moment belongs to: reset hours passed since 1970-01-01T00:00Z.
    static int64_t DayOf(int64_t utcMs, int resetHour);
    const std::vector<engine::Ref<DailyMission>>& dailies() const { return _dailies; }
    // Missions that would pay now, advert missions left out (they always would).
    int CollectableCount() const;
    int64_t resetTime() const { return _resetTime; }
    bool resetSinceWake() const { return _reset; }

    void Wake() override;
    void Update() override;
    void OnTextsChanged() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    int ResetHour() const;
    void SetDay(int64_t day);
    // Keeps the missions on display as the day `day` that a new day is about to replace.
    void KeepLeftDay(int64_t day);
    // Puts back the day kept by KeepLeftDay when it is `today` or later; false when there is none.
    bool RestoreLeftDay(int64_t today);
    void UpdateCountdown(int64_t nowMs);

    std::vector<engine::Ref<DailyMission>> _dailies;
    bool _reset = false;
    // The next reset moment (UTC ms).
    int64_t _resetTime = 0;
    int64_t _day = 0;
    int64_t _countdownSecond = -1;
};

}  // namespace Vornik
