#include "game/meta/DailyDeals.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/framework/DataManager.h"
#include "game/meta/ItemShop.h"
#include "game/meta/MenuDailyMissions.h"
#include "game/services/VnManager.h"

#include <algorithm>
#include <cstdio>

namespace Vornik {
namespace {

constexpr int64_t kHourMs = 3600LL * 1000;

int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

}  // namespace

void DailyDeals::Fields(engine::FieldVisitor& v) {
    v("dailyDeals", dailyDeals);
    v("countdown", countdown);
    v("resetHour", resetHour);
}

int64_t DailyDeals::NextReset(int64_t utcMs, int hour) {
    const int64_t dayStart = FloorDiv(utcMs, kDayMs) * kDayMs;
    const int64_t today = dayStart + std::clamp(hour, 0, 23) * kHourMs;
    return today >= utcMs ? today : today + kDayMs;
}

std::string DailyDeals::FormatCountdown(int64_t ms) {
    const int64_t s = std::max<int64_t>(0, ms) / 1000;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    return buf;
}

void DailyDeals::Wake() {
    VnBehaviour::Wake();
    DataManager* d = dataManager();
    if (d) _saveListener = d->onSave().AddListener(this, [this] { OnSave(); });
    const int64_t now = world().clock().NowMs();
    _connection = now;
    _reset = DueAtWake(now);
    if (_reset) _day = DealDay(now);
    SetDeals(!_reset);
    _resetTime = NextReset(now + 1, resetHour);
}

int64_t DailyDeals::DealDay(int64_t utcMs) const {
    return MenuDailyMissions::DayOf(utcMs, std::clamp(resetHour, 0, 23));
}

bool DailyDeals::DueAtWake(int64_t now) {
    const Toolbelt::VnManager* services = vnManager();
    if (services && services->IsFirstTimeAppLaunched()) return true;
    DataManager* d = dataManager();
    // A save of a version that kept no day: when its deals were drawn is unknown, so they are
    // drawn afresh once rather than risk yesterday's, still marked bought, for another day.
    if (!d || !d->HasKey(DAILY_DEALS_DAY)) return true;
    const int64_t today = DealDay(now);
    const int64_t stored = d->GetInt(DAILY_DEALS_DAY);
    if (stored > today + kMaxDaysAhead) {
        engine::Log::Error("daily deals: the stored day {} is far past the clock's day {}; new deals", stored,
                           today);
        return true;
    }
    // A clock set back (stored later than today) waits for the day on offer to pass.
    _day = stored;
    return stored < today;
}

void DailyDeals::OnDestroy() {
    if (DataManager* d = dataManager()) d->onSave().RemoveListener(_saveListener);
    VnBehaviour::OnDestroy();
}

void DailyDeals::Update() {
    const int64_t now = world().clock().NowMs();
    if (now >= _resetTime) {
        if (DealDay(now) > _day)
            Draw(now);
        else
            _resetTime = NextReset(now + 1, resetHour);  // a clock set back: the day on offer is not over
    }
    // A clock set back leaves the next draw more than a day away: count to the nearest one instead,
    // without drawing.
    if (_resetTime - now > kDayMs) _resetTime = NextReset(now + 1, resetHour);
    const std::string text = FormatCountdown(_resetTime - now);
    if (text != _shownCountdown)
        if (engine::Text* t = countdown.Get()) {
            t->SetText(text);
            _shownCountdown = text;
        }
}

void DailyDeals::Draw(int64_t now) {
    _reset = true;
    _day = DealDay(now);
    SetDeals(false);
    _resetTime = NextReset(now + 1, resetHour);
}

void DailyDeals::ResetDailyDeals() {
    _reset = true;
    _day = DealDay(world().clock().NowMs());
    SetDeals(false);
}

void DailyDeals::SetDeals(bool restore) {
    std::vector<ItemShop::ItemSave> saved;
    if (restore)
        if (DataManager* d = dataManager()) saved = d->GetArray<ItemShop::ItemSave>(DAILY_DEALS);
    std::vector<int> offered;
    for (size_t i = 0; i < dailyDeals.size(); ++i) {
        ItemShop* slot = dailyDeals[i].Get();
        if (!slot) continue;
        slot->avoidIndexes = offered;
        if (i < saved.size())
            slot->SetReward(saved[i].savedLevel, saved[i].savedIndex, saved[i].savedBought);
        else
            slot->SetReward(-1, -1, false);
        offered.push_back(slot->generatedWithIndex);
    }
    // Kept at once rather than at the next save, so a crash cannot hand out a second draw of the day.
    OnSave();
}

void DailyDeals::OnSave() {
    DataManager* d = dataManager();
    if (!d) return;
    std::vector<ItemShop::ItemSave> saves;
    for (const engine::Ref<ItemShop>& ref : dailyDeals)
        if (const ItemShop* slot = ref.Get())
            saves.push_back(slot->ToSave());
        else
            saves.push_back({0, -1, false});
    // The deals first: a crash between the two writes only brings a fresh draw.
    d->SetArray(DAILY_DEALS, saves);
    d->SetInt(DAILY_DEALS_DAY, static_cast<int>(_day));
}

}  // namespace Vornik
