#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/services/BaseManager.h"
#include "game/services/CueTable.h"
#include "game/services/VnConfig.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace Vornik::Toolbelt {

class ABTestingManager;
class AdsManager;
class AnalyticsManager;
class GdprManager;
class I18nManager;
class MmpManager;
class NoInternetManager;
class PushNotificationManager;
class RateManager;
class SettingManager;
class SoundManager;
class VibrationManager;
class VnDataManager;

// The services facade: the game's one door to advertising, analytics, attribution, A/B tests,
// localisation, notifications and the player's sound, music and vibration settings. One per process:
// a second facade removes itself (its object and children) while waking. Its sub-components are its
// children and are reached through the read-only properties below.
//
// It keeps its launch and game counters straight in the store, under raw keys without the game's
// version suffix, and sends two attribution events of its own once the attribution layer is ready:
// "20_game_launch" on the 20th launch and "retention_d1" on a launch the day after the first.
class VnManager : public BaseManager {
public:
    inline static engine::Ref<VnManager> instance;

    static constexpr const char* VERSION = "0.1.0";
    static constexpr const char* PLAYER_LAUNCH_COUNT = "VN_PLAYER_LAUNCH_COUNT";
    static constexpr const char* PLAYER_GAME_COUNT = "VN_PLAYER_GAME_COUNT";
    static constexpr const char* PLAYER_FIRST_DAY = "VN_PLAYER_FIRST_DAY";
    static constexpr const char* PLAYER_RETENTION_D = "VN_PLAYER_RETENTION_D";
    static constexpr const char* NO_DATE = "NoDate";
    static constexpr int LAUNCH_MILESTONE = 20;
    static constexpr int RETENTION_DAY = 1;

    // A game is being played: between OnGameStarted and OnGameFinished.
    bool HasGameStarted() const { return _hasGameStarted; }
    // Loaded from the asset named by the scene's "vnConfig" when the facade wakes; the defaults
    // (with an error logged) when the file is missing or wrong.
    VnConfig vnConfig;
    // The game's moments and how they sound and feel, from the asset named by "cues"; empty (every
    // cue unknown, nothing heard or felt) without one.
    CueTable cueTable;

    ABTestingManager* abTestingManager() const;
    AdsManager* adsManager() const;
    AnalyticsManager* analyticsManager() const;
    GdprManager* gdprManager() const;
    I18nManager* i18nManager() const;
    MmpManager* mmpManager() const;
    NoInternetManager* noInternetManager() const;
    PushNotificationManager* pushNotificationManager() const;
    RateManager* rateManager() const;
    SettingManager* settingManager() const;
    SoundManager* soundManager() const;
    VibrationManager* vibrationManager() const;
    VnDataManager* dataManager() const;

    // The state machine entered Playing with this level. A second start without a finish is ignored.
    void OnGameStarted(int level);
    // The state machine entered Win (true) or Lose (false). Ignored without a game started.
    void OnGameFinished(bool levelComplete, float score);
    // This is the first launch of the game on this device.
    bool IsFirstTimeAppLaunched() const { return GetPlayerLaunchCount() == 1; }
    int GetPlayerLaunchCount() const;
    int GetPlayerGameCount() const;

    // Days as stored under PLAYER_FIRST_DAY: "yyyy-MM-dd" of the UTC date, whatever the device's
    // culture. ParseDay also reads the culture-free "MM/dd/yyyy" form; both give the day number
    // since 1970-01-01, and false for anything else.
    static std::string FormatDay(int64_t utcMs);
    static bool ParseDay(const std::string& text, int64_t& dayNumber);

    void Wake() override;
    // Something happened that the player should hear or feel ("coin", "hit.blade"): its sound through
    // the sound component, its haptic through the vibration component, each behind its own setting
    // and rate limit. A name the table lacks is logged once and otherwise ignored.
    void Cue(std::string_view name);

    void Fields(engine::FieldVisitor& v) override {
        v("vnConfig", _vnConfigAsset);
        v("cues", _cuesAsset);
    }

private:
    void LoadConfig();
    void CountLaunch();
    void CheckRetention();

    engine::TemplateRef _vnConfigAsset{"Config/VnConfig"};
    engine::TemplateRef _cuesAsset;
    std::set<std::string, std::less<>> _unknownCues;
    bool _hasGameStarted = false;

    engine::Ref<ABTestingManager> _abTestingManager;
    engine::Ref<AdsManager> _adsManager;
    engine::Ref<AnalyticsManager> _analyticsManager;
    engine::Ref<GdprManager> _gdprManager;
    engine::Ref<I18nManager> _i18nManager;
    engine::Ref<MmpManager> _mmpManager;
    engine::Ref<NoInternetManager> _noInternetManager;
    engine::Ref<PushNotificationManager> _pushNotificationManager;
    engine::Ref<RateManager> _rateManager;
    engine::Ref<SettingManager> _settingManager;
    engine::Ref<SoundManager> _soundManager;
    engine::Ref<VibrationManager> _vibrationManager;
    engine::Ref<VnDataManager> _dataManager;
};

}  // namespace Vornik::Toolbelt
