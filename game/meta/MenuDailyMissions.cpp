/*
 * Ties the missions under the panel to a day number and replaces them when the clock reaches the
 * reset moment. Wake restores the saved records, then compares the stored day with the clock's: an
 * older day is put aside and replaced, one too far ahead gives way to the day put aside earlier or
 * to a fresh one, and the rest stay on display. SetDay derives the reset moment that Update polls
 * and the countdown shows. Init has to run before the day is chosen, since resetting and putting
 * aside both work on the list it builds.
 */
#include "game/meta/MenuDailyMissions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/framework/DataManager.h"
#include "game/meta/DailyMission.h"
#include "game/services/Tr.h"
#include "game/services/VnManager.h"

#include <set>
#include <string>

namespace Vornik {

void MenuDailyMissions::Fields(engine::FieldVisitor& v) {
    v("resetHour", resetHour);
    v("tCountdown", tCountdown);
}

// Taking the reset hour off first makes the day turn at that hour. With hour 5, a moment 28 h
// after the epoch becomes 23 h and falls on day 0, while 29 h becomes 24 h and falls on day 1.
int64_t MenuDailyMissions::DayOf(int64_t utcMs, int hour) {
    const int64_t shifted = utcMs - hour * kHourMs;
    // Floor division: moments before 1970 (a clock gone wrong) still fall on their own day.
    return shifted >= 0 ? shifted / kDayMs : -((-shifted + kDayMs - 1) / kDayMs);
}

int MenuDailyMissions::ResetHour() const {
    if (resetHour >= 0 && resetHour <= 23) return resetHour;
    return 0;
}

void MenuDailyMissions::Init() {
    _dailies.clear();
    std::set<std::string> seen;
    for (DailyMission* m : gameObject()->GetComponentsInChildren<DailyMission>()) {
        const std::string error = m->ContentError();
        // A mission with a content error or a repeated text is logged but still listed. The
        // message loses its last character before it is logged.
        if (!error.empty())
            engine::Log::Error("daily mission {}: {}", m->gameObject()->Path(),
                               error.substr(0, error.size() - 1));
        if (!seen.insert(m->missionText).second)
            engine::Log::Error(
                "daily mission {}: another mission has the text \"{}\"; the save tells them apart "
                "by it, so only the first one keeps its state",
                m->gameObject()->Path(), m->missionText);
        _dailies.emplace_back(m);
    }
    DataManager* d = dataManager();
    if (!d) return;
    for (const DailyMission::Serialized& record : d->GetArray<DailyMission::Serialized>(DAILIES, "[]")) {
        for (const engine::Ref<DailyMission>& ref : _dailies) {
            DailyMission* m = ref.Get();
            // Records find their mission by text, not by position, so missions can be reordered
            // without mixing up their state. A record that matches none is skipped, and the next
            // OnSave, which writes the listed missions only, drops it.
            if (m && m->missionText == record.ID) {
                m->Restore(record);
                break;
            }
        }
    }
}

void MenuDailyMissions::Wake() {
    AMenu::Wake();
    if (resetHour < 0 || resetHour > 23)
        engine::Log::Error("daily missions: resetHour {} is not an hour of the day (0..23); using 0",
                           resetHour);
    Init();
    DataManager* d = dataManager();
    // Hooked up after Init has read the records, so a save cannot overwrite them with missions not
    // yet restored.
    if (d) d->onSave().AddListener(this, [this] { OnSave(); });

    const int64_t now = world().clock().NowMs();
    _reset = false;
    const int64_t today = DayOf(now, ResetHour());
    const Toolbelt::VnManager* services = vnManager();
    const bool firstLaunch = services && services->IsFirstTimeAppLaunched();
    // These cases start a day without KeepLeftDay, so a day put aside earlier is not overwritten.
    if (!d || !d->HasKey(DAILIES_DAY) || firstLaunch) {
        ResetDailies();
        return;
    }
    const int64_t stored = d->GetInt(DAILIES_DAY);
    // With today at 20000, a stored 19999 is replaced, 20000 to 20366 stay on display, and 20367
    // or more counts as damaged.
    if (stored < today) {
        // Must come before ResetDailies, which wipes the state that is copied here.
        KeepLeftDay(stored);
        ResetDailies();
    } else if (stored > today + kMaxDaysAhead) {
        if (RestoreLeftDay(today)) {
            engine::Log::Warn(
                "daily missions: the stored day {} is far past the clock's day {}; showing the day {} as it "
                "was left",
                stored, today, _day);
            return;
        }
        engine::Log::Error(
            "daily missions: the stored day {} is far past the clock's day {}; taking today's missions",
            stored, today);
        ResetDailies();
    } else {
        if (stored > today)
            engine::Log::Warn(
                "daily missions: the clock reads an earlier day ({}) than the missions on display ({}); "
                "no new missions until it is past that day",
                today, stored);
        SetDay(stored);
    }
}

// Keeps _day and _resetTime in step. With hour 5, day 0 ends at 24 h + 5 h = 29 h, exactly the
// moment from which DayOf returns 1.
void MenuDailyMissions::SetDay(int64_t day) {
    _day = day;
    _resetTime = (day + 1) * kDayMs + ResetHour() * kHourMs;
}

// There is one slot for a day put aside, so each call replaces the previous one.
void MenuDailyMissions::KeepLeftDay(int64_t day) {
    DataManager* d = dataManager();
    if (!d) return;
    std::vector<DailyMission::Serialized> records;
    for (const engine::Ref<DailyMission>& ref : _dailies)
        if (const DailyMission* m = ref.Get()) records.push_back(m->Serialize());
    d->SetArray(DAILIES_LEFT, records);
    d->SetInt(DAILIES_LEFT_DAY, static_cast<int>(day));
}

bool MenuDailyMissions::RestoreLeftDay(int64_t today) {
    DataManager* d = dataManager();
    if (!d || !d->HasKey(DAILIES_LEFT_DAY)) return false;
    const int64_t left = d->GetInt(DAILIES_LEFT_DAY);
    // The same limit as in Wake, so a kept day that is itself too far ahead is refused. A day
    // already over is refused too, as its missions would be replaced at once.
    if (left < today || left > today + kMaxDaysAhead) return false;
    const std::vector<DailyMission::Serialized> records =
        d->GetArray<DailyMission::Serialized>(DAILIES_LEFT, "[]");
    for (const engine::Ref<DailyMission>& ref : _dailies)
        if (DailyMission* m = ref.Get()) {
            // Cleared first, so a mission without a record in the kept day starts from zero
            // instead of holding on to state from the discarded day.
            m->ResetMission();
            for (const DailyMission::Serialized& record : records)
                if (record.ID == m->missionText) {
                    m->Restore(record);
                    break;
                }
        }
    SetDay(left);
    // The missions go before the day here too: if only they are written, the stored day is still
    // too far ahead and the next start restores the same kept day again.
    OnSave();
    d->SetInt(DAILIES_DAY, static_cast<int>(left));
    return true;
}

void MenuDailyMissions::Update() {
    const int64_t now = world().clock().NowMs();
    // The reset moment itself already belongs to the new day, as in DayOf. However many days went
    // by, one reset lands on the clock's day and moves _resetTime past now, so the next frame does
    // not reset again.
    if (now >= _resetTime) {
        KeepLeftDay(_day);
        ResetDailies();
    }
    UpdateCountdown(now);
}

void MenuDailyMissions::UpdateCountdown(int64_t nowMs) {
    engine::Text* t = tCountdown.Get();
    if (!t) return;
    // Rounds up, so the last millisecond still shows 1s and zero appears only at the reset. With
    // 3,661,500 ms left this gives 3662, shown as 1h 1m 2s.
    const int64_t left = std::max<int64_t>(0, (_resetTime - nowMs + 999) / 1000);
    // Called every frame, but the text is rebuilt only when the second changes. The starting value
    // -1 never equals a clamped count, so the first call writes.
    if (left == _countdownSecond) return;
    _countdownSecond = left;
    const int64_t h = left / 3600, m = left / 60 % 60, s = left % 60;
    t->SetText(Tr(*this, "daily.new_in",
                  {(h > 0 ? std::to_string(h) + "h " : std::string()) + std::to_string(m) + "m " +
                   std::to_string(s) + "s"}));
}

void MenuDailyMissions::ResetDailies() {
    _reset = true;
    SetDay(DayOf(world().clock().NowMs(), ResetHour()));
    int index = 0;
    for (const engine::Ref<DailyMission>& ref : _dailies) {
        if (DailyMission* m = ref.Get()) {
            m->ResetMission();
            // Back to the authored order: completed missions had moved to the top.
            m->gameObject()->SetSiblingIndex(index++);
        }
    }
    engine::Log::Info("daily missions: new missions for the day {}", _day);
    if (DataManager* d = dataManager()) {
        // The missions first: a crash between the two writes only brings a fresh day again.
        OnSave();
        d->SetInt(DAILIES_DAY, static_cast<int>(_day));
    }
}

void MenuDailyMissions::UpdateDailyRewards() {
    for (const engine::Ref<DailyMission>& ref : _dailies)
        if (DailyMission* m = ref.Get()) m->UpdateRewards();
}

void MenuDailyMissions::OnSave() {
    DataManager* d = dataManager();
    if (!d) return;
    std::vector<DailyMission::Serialized> records;
    records.reserve(_dailies.size());
    for (const engine::Ref<DailyMission>& ref : _dailies)
        if (const DailyMission* m = ref.Get()) records.push_back(m->Serialize());
    d->SetArray(DAILIES, records);
}

int MenuDailyMissions::CollectableCount() const {
    int n = 0;
    for (const engine::Ref<DailyMission>& ref : _dailies)
        if (const DailyMission* m = ref.Get(); m && !m->isReward && m->IsCollectable()) ++n;
    return n;
}

void MenuDailyMissions::OnTextsChanged() {
    _countdownSecond = -1;  // the same second, in the new words
    UpdateCountdown(world().clock().NowMs());
}

}  // namespace Vornik
