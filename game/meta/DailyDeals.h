#pragma once
#include "engine/core/Event.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace Vornik {

class ItemShop;

// The daily deal slots: drawn again every day at `resetHour` (UTC), kept in "DAILY_DEALS" in
// between, with a countdown to the next draw. The day the deals were drawn for (reset hours since
// 1970, as the daily missions count) is kept beside them in "DAILY_DEALS_DAY", and a new draw is
// due when the clock's day is later: the last connection cannot tell, since a session may end
// after a reset the closed shop never drew for. All times are UTC milliseconds from the world's clock.
class DailyDeals : public VnBehaviour {
public:
    static inline const std::string DAILY_DEALS = "DAILY_DEALS";
    static inline const std::string DAILY_DEALS_DAY = "DAILY_DEALS_DAY";
    // A stored day further ahead of the clock than this is damaged, not a clock set back.
    static constexpr int64_t kMaxDaysAhead = 366;
    static constexpr int64_t kDayMs = 24LL * 3600 * 1000;

    std::vector<engine::Ref<ItemShop>> dailyDeals;
    engine::Ref<engine::Text> countdown;
    int resetHour = 15;

    // Draws every slot afresh, or (restore) gives each slot its saved deal.
    void SetDeals(bool restore);
    // Draws new deals now.
    void ResetDailyDeals();
    // Writes the slots' deals under "DAILY_DEALS" and their day under "DAILY_DEALS_DAY".
    void OnSave();

    // The countdown text for a span: hours, minutes and seconds, two digits each ("02:05:09").
    static std::string FormatCountdown(int64_t ms);
    // The first draw moment at or after `utcMs` for a draw hour.
    static int64_t NextReset(int64_t utcMs, int resetHour);
    int64_t resetTime() const { return _resetTime; }
    // The day the deals on offer were drawn for.
    int64_t day() const { return _day; }

    void Wake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    // A draw now, and the next one a day (or as many days as the clock jumped) later.
    void Draw(int64_t now);

    // The deal day a moment belongs to.
    int64_t DealDay(int64_t utcMs) const;
    // Whether a draw is due at wake, from the stored day of the deals.
    bool DueAtWake(int64_t now);

    bool _reset = false;
    int64_t _day = 0;
    int64_t _resetTime = 0;
    int64_t _connection = 0;
    engine::ListenerId _saveListener = 0;
    std::string _shownCountdown;
};

}  // namespace Vornik
