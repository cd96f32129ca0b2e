/*
 * Runs the single facade through which other code reaches the services. Wake claims the static
 * instance, loads the configuration and cues, finds the services among the children, then counts
 * the launch and checks retention; those last two steps need the MmpManager found just before.
 * Afterwards Cue passes named effects to sound and vibration, and OnGameStarted and OnGameFinished
 * bracket each game through a shared flag. Launch count, game count and retention state live in
 * the Prefs store, so they carry over between launches.
 */
#include "game/services/VnManager.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Saturate.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "game/services/ABTestingManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/DevelopmentBuild.h"
#include "game/services/GdprManager.h"
#include "game/services/I18nManager.h"
#include "game/services/MmpManager.h"
#include "game/services/NoInternetManager.h"
#include "game/services/PushNotificationManager.h"
#include "game/services/RateManager.h"
#include "game/services/SettingManager.h"
#include "game/services/SoundManager.h"
#include "game/services/ToolbeltLog.h"
#include "game/services/VibrationManager.h"
#include "game/services/VnDataManager.h"

#include <cstdio>

namespace Vornik::Toolbelt {

namespace {

constexpr int64_t kMsPerDay = 86'400'000;

// Integer division in C++ truncates toward zero, so one is taken off when there is a remainder and
// the signs differ. FloorDiv(-1, kMsPerDay) is -1, the day before the epoch, where plain division
// gives 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Sub-components are searched among the facade's children only, inactive ones included (the
// settings panel starts hidden).
template <typename T>
T* FindChild(engine::GameObject& self) {
    // The first match in child order wins. A component on the facade's own object is not found.
    for (size_t i = 0; i < self.childCount(); ++i)
        if (T* t = self.child(i)->GetComponentInChildren<T>(true)) return t;
    return nullptr;
}

}  // namespace

// This and the accessors below read handles that Wake fills. The result is null when no child
// carries the service, so callers test it before use.
ABTestingManager* VnManager::abTestingManager() const {
    return _abTestingManager.Get();
}
AdsManager* VnManager::adsManager() const {
    return _adsManager.Get();
}
AnalyticsManager* VnManager::analyticsManager() const {
    return _analyticsManager.Get();
}
GdprManager* VnManager::gdprManager() const {
    return _gdprManager.Get();
}
I18nManager* VnManager::i18nManager() const {
    return _i18nManager.Get();
}
MmpManager* VnManager::mmpManager() const {
    return _mmpManager.Get();
}
NoInternetManager* VnManager::noInternetManager() const {
    return _noInternetManager.Get();
}
PushNotificationManager* VnManager::pushNotificationManager() const {
    return _pushNotificationManager.Get();
}
RateManager* VnManager::rateManager() const {
    return _rateManager.Get();
}
SettingManager* VnManager::settingManager() const {
    return _settingManager.Get();
}
SoundManager* VnManager::soundManager() const {
    return _soundManager.Get();
}
VibrationManager* VnManager::vibrationManager() const {
    return _vibrationManager.Get();
}
VnDataManager* VnManager::dataManager() const {
    return _dataManager.Get();
}

void VnManager::Wake() {
    if (instance && instance.Get() != this) {
        // Deactivated first so that none of the copy's services wake and act (schedule
        // notifications, count a launch) before the deferred destruction.
        engine::Log::Warn("[Toolbelt] a second VnManager ('{}') removes itself", gameObject()->Path());
        gameObject()->SetActive(false);
        world().Destroy(gameObject());
        // Leaves before the static pointers are assigned, so the first facade stays the current
        // one.
        return;
    }
    instance = this;
    VNMANAGER = this;
    BaseManager::Wake();
    // There is one scene for the life of the program, so surviving scene loads asks nothing more.

    LoadConfig();
    engine::GameObject& self = *gameObject();
    _abTestingManager = FindChild<ABTestingManager>(self);
    _adsManager = FindChild<AdsManager>(self);
    _analyticsManager = FindChild<AnalyticsManager>(self);
    _gdprManager = FindChild<GdprManager>(self);
    _i18nManager = FindChild<I18nManager>(self);
    _mmpManager = FindChild<MmpManager>(self);
    _noInternetManager = FindChild<NoInternetManager>(self);
    _pushNotificationManager = FindChild<PushNotificationManager>(self);
    _rateManager = FindChild<RateManager>(self);
    _settingManager = FindChild<SettingManager>(self);
    _soundManager = FindChild<SoundManager>(self);
    _vibrationManager = FindChild<VibrationManager>(self);
    _dataManager = FindChild<VnDataManager>(self);

    CountLaunch();
    CheckRetention();
    if constexpr (!kDevelopmentBuild) vnConfig.DisableDebugLogs();
    ToolbeltLog("VnManager : Initialize !");
}

void VnManager::Cue(std::string_view name) {
    const Toolbelt::Cue* cue = cueTable.Find(name);
    if (!cue) {
        // emplace reports true only on the first insertion, so a cue requested over and over warns
        // once per name.
        if (_unknownCues.emplace(name).second) engine::Log::Warn("[Toolbelt] no cue named \"{}\"", name);
        return;
    }
    // Sound and haptic are independent: either service may be absent, and a refused haptic does
    // not silence the sound.
    if (SoundManager* s = soundManager()) s->PlayCue(*cue);
    if (VibrationManager* v = vibrationManager()) v->PlayCue(*cue);
}

void VnManager::LoadConfig() {
    // Returning here also skips the cue table, which is read only after the configuration step.
    if (_vnConfigAsset.IsEmpty()) {
        engine::Log::Error("[Toolbelt] VnManager has no configuration asset; using the defaults");
        return;
    }
    std::vector<std::string> errors;
    if (!VnConfig::Load(world(), _vnConfigAsset.path, vnConfig, errors))
        for (const std::string& e : errors)
            engine::Log::Error("[Toolbelt] configuration: {} (defaults used)", e);
    if (_cuesAsset.IsEmpty()) return;
    // The list is reused; without clearing it, a cue failure would log the configuration errors a
    // second time.
    errors.clear();
    if (!CueTable::Load(world(), _cuesAsset.path, cueTable, errors))
        for (const std::string& e : errors)
            engine::Log::Error("[Toolbelt] cues: {} (the game runs without them)", e);
}

int VnManager::GetPlayerLaunchCount() const {
    return world().Service<engine::Prefs>().store().GetInt(PLAYER_LAUNCH_COUNT, 0);
}

int VnManager::GetPlayerGameCount() const {
    return world().Service<engine::Prefs>().store().GetInt(PLAYER_GAME_COUNT, 0);
}

void VnManager::CountLaunch() {
    engine::KvStore& store = world().Service<engine::Prefs>().store();
    // Saturating, so a count at the top of the int range stays there instead of overflowing.
    const int launches = engine::SaturatingAdd(store.GetInt(PLAYER_LAUNCH_COUNT, 0), 1);
    store.SetInt(PLAYER_LAUNCH_COUNT, launches);
    // The new count is already stored, so equality holds on one launch only and later launches do
    // not send the event again.
    if (launches != LAUNCH_MILESTONE) return;
    if (MmpManager* mmp = mmpManager())
        mmp->WhenReady([] {
            // The callback may run later, so it captures nothing and looks the facade and its
            // MmpManager up again.
            if (VnManager* m = instance.Get())
                if (MmpManager* a = m->mmpManager())
                    a->SendEvent(std::to_string(LAUNCH_MILESTONE) + "_game_launch");
        });
}

void VnManager::CheckRetention() {
    engine::KvStore& store = world().Service<engine::Prefs>().store();
    const int64_t now = world().clock().NowMs();
    // Days are counted in UTC, so the day changes at UTC midnight and not at the player's.
    const int64_t today = FloorDiv(now, kMsPerDay);
    std::string first = store.GetString(PLAYER_FIRST_DAY, NO_DATE);
    // NO_DATE doubles as the default for a missing key. The first launch stores today and then
    // goes through the same parsing as later ones.
    if (first == NO_DATE) {
        first = FormatDay(now);
        store.SetString(PLAYER_FIRST_DAY, first);
    }
    int64_t firstDay = 0;
    if (!ParseDay(first, firstDay)) {
        // Kept as it is: the date may be mended by hand; only this launch's check is skipped.
        engine::Log::Error(
            "[Toolbelt] {} holds '{}', which is not a date (yyyy-MM-dd); retention is not measured",
            PLAYER_FIRST_DAY, first);
        return;
    }
    const std::string key = PLAYER_RETENTION_D + std::to_string(RETENTION_DAY);
    // Only the exact day counts: if RETENTION_DAY were 7 and the first day 19000, the test would
    // pass on day 19007 and fail on 19008.
    if (store.GetInt(key, 0) == 1 || firstDay + RETENTION_DAY != today) return;
    MmpManager* mmp = mmpManager();
    if (!mmp) return;
    // The day is marked as counted when the event actually leaves, so a launch that quits before
    // the attribution layer is ready does not lose it: a later launch the same day sends it.
    mmp->WhenReady([key] {
        VnManager* m = instance.Get();
        MmpManager* a = m ? m->mmpManager() : nullptr;
        if (!a) return;
        engine::KvStore& s = m->world().Service<engine::Prefs>().store();
        // Checked again because the day may have been marked between the registration of this
        // callback and its run.
        if (s.GetInt(key, 0) == 1) return;
        a->SendEvent("retention_d" + std::to_string(RETENTION_DAY));
        s.SetInt(key, 1);
    });
}

void VnManager::OnGameStarted(int level) {
    // A second start without a finish is ignored, so analytics and the game count see one start
    // per game.
    if (_hasGameStarted) return;
    _hasGameStarted = true;
    if (AnalyticsManager* a = analyticsManager()) a->OnGameStarted(level);
    engine::KvStore& store = world().Service<engine::Prefs>().store();
    store.SetInt(PLAYER_GAME_COUNT, engine::SaturatingAdd(store.GetInt(PLAYER_GAME_COUNT, 0), 1));
}

void VnManager::OnGameFinished(bool levelComplete, float score) {
    // A finish without a start is ignored. Otherwise the level counter goes up whether or not the
    // level was completed.
    if (!_hasGameStarted) return;
    _hasGameStarted = false;
    if (AnalyticsManager* a = analyticsManager()) a->OnGameFinished(levelComplete, score);
    if (VnDataManager* d = dataManager()) d->IncrementLevelPlayed();
}

std::string VnManager::FormatDay(int64_t utcMs) {
    // Rounds down to UTC midnight and keeps the yyyy-MM-dd part: 90,000,000 ms is day 1, or
    // 86,400,000 ms, which reads "1970-01-02".
    return engine::Clock::FormatIso(FloorDiv(utcMs, kMsPerDay) * kMsPerDay).substr(0, 10);
}

bool VnManager::ParseDay(const std::string& text, int64_t& dayNumber) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    std::string iso;
    // The extra %c catches trailing text: a result of 3 means nothing followed the day. The length
    // test refuses unpadded dates such as "2024-1-5", which sscanf alone would accept.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) == 3 && text.size() == 10) {
        // The slash form is month first and may be unpadded: "3/5/2024" becomes "2024-03-05". The
        // scan widths limit the rebuilt date to ten characters, which fits the buffer.
        iso = text;
    } else if (std::sscanf(text.c_str(), "%2d/%2d/%4d%c", &m, &d, &y, &tail) == 3) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
        iso = buf;
    } else {
        return false;
    }
    int64_t ms = 0;
    if (!engine::Clock::ParseIso(iso + "T00:00:00Z", ms)) return false;
    // ParseIso may normalise an impossible date (Feb 30); a stored day must read back as itself.
    if (FormatDay(ms) != iso) return false;
    // Written only on success; on each failure path the caller's value is left alone.
    dayNumber = FloorDiv(ms, kMsPerDay);
    return true;
}

}  // namespace Vornik::Toolbelt
