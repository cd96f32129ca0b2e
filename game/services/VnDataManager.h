#pragma once
#include "engine/core/Saturate.h"
#include "game/framework/ADataManager.h"
#include "game/framework/BigNumberFormatter.h"

#include <string>
#include <vector>

namespace Vornik::Toolbelt {

// The services layer's own settings and counters, in the player's store under the game's key rule
// (prefix "" and version 1: "VIBRATION" lives under VIBRATION1). The three switches are stored as
// 1/0 and start on.
class VnDataManager : public ADataManager {
public:
    static constexpr const char* VIBRATION = "VIBRATION";
    static constexpr const char* SOUNDEFFECT = "SOUNDEFFECT";
    static constexpr const char* SOUNDMUSIC = "SOUNDMUSIC";
    static constexpr const char* LANGUAGE = "LANGUAGE";
    static constexpr const char* GDPR_ADS = "GDPR_ADS";
    static constexpr const char* GDPR_ANALYTICS = "GDPR_ANALYTICS";
    static constexpr const char* ADVERTISING_ID = "ADVERTISING_ID";
    static constexpr const char* INTERSTITIALS_NB = "INTERSTITIALS_NB";
    static constexpr const char* REWARDEDS_NB = "REWARDEDS_NB";
    static constexpr const char* LEVEL_PLAYED = "LEVEL_PLAYED";
    static constexpr const char* TIMESTAMP = "TIMESTAMP";
    static constexpr const char* AB_SAMPLE = "AB_SAMPLE";
    // How big numbers read: 0 letters, 1 scientific, 2 engineering.
    static constexpr const char* NOTATION = "NOTATION";
    static constexpr int DEFAULT_VIBRATION = 1;
    static constexpr int DEFAULT_SOUNDEFFECT = 1;
    static constexpr int DEFAULT_SOUNDMUSIC = 1;

    VnDataManager() : ADataManager("", 1) {}

    // Counts at which an attribution event is sent ("10_interstitials_watched"...).
    const std::vector<int> interstitialsWatchedMilestones{10, 15, 20};
    const std::vector<int> rewardedsWatchedMilestones{2, 5, 7};
    const std::vector<int> levelPlayedMilestones{1, 5, 10, 20, 50};

    bool GetVibration() const { return GetInt(VIBRATION, DEFAULT_VIBRATION) == 1; }
    bool GetSoundEffect() const { return GetInt(SOUNDEFFECT, DEFAULT_SOUNDEFFECT) == 1; }
    bool GetSoundMusic() const { return GetInt(SOUNDMUSIC, DEFAULT_SOUNDMUSIC) == 1; }
    void ToggleVibration() { SetInt(VIBRATION, GetVibration() ? 0 : 1); }
    void ToggleSoundEffect() { SetInt(SOUNDEFFECT, GetSoundEffect() ? 0 : 1); }
    void ToggleSoundMusic() { SetInt(SOUNDMUSIC, GetSoundMusic() ? 0 : 1); }

    std::string GetLanguage() const { return GetString(LANGUAGE); }
    void SetLanguage(const std::string& language) { SetString(LANGUAGE, language); }
    bool HasLanguage() const { return HasKey(LANGUAGE); }

    // The stored notation; an unknown number (a hand-edited store) reads as letters.
    Notation GetNotation() const {
        const int n = GetInt(NOTATION, 0);
        return n >= 0 && n < kNotationCount ? static_cast<Notation>(n) : Notation::Letters;
    }
    // Stores it and makes it the formatter's.
    void SetNotation(Notation n) {
        SetInt(NOTATION, static_cast<int>(n));
        BigNumberFormatter::SetNotation(n);
    }

    bool GetGdprAds() const { return GetBool(GDPR_ADS, true); }
    void SetGdprAds(bool consent) { SetBool(GDPR_ADS, consent); }
    bool GetGdprAnalytics() const { return GetBool(GDPR_ANALYTICS, true); }
    void SetGdprAnalytics(bool consent) { SetBool(GDPR_ANALYTICS, consent); }

    std::string GetAdvertisingId() const { return GetString(ADVERTISING_ID); }
    void SetAdvertisingId(const std::string& id) { SetString(ADVERTISING_ID, id); }

    int GetInterstitialsNb() const { return GetInt(INTERSTITIALS_NB); }
    void IncrementInterstitialsNb() {
        Increment(INTERSTITIALS_NB, interstitialsWatchedMilestones, "_interstitials_watched");
    }
    int GetRewardedsNb() const { return GetInt(REWARDEDS_NB); }
    void IncrementRewardedsNb() { Increment(REWARDEDS_NB, rewardedsWatchedMilestones, "_rewardeds_watched"); }
    int GetLevelPlayed() const { return GetInt(LEVEL_PLAYED); }
    void IncrementLevelPlayed() { Increment(LEVEL_PLAYED, levelPlayedMilestones, "_level_played"); }

    // Now as Unix seconds, from the world's clock.
    int GetTimestamp() const;
    // Seconds since the first run.
    int GetDiffTimestamp() const { return engine::SaturatingSub(GetTimestamp(), GetInt(TIMESTAMP)); }

    // Stores the first run's time once and hands the stored notation to the formatter.
    void Wake() override;

private:
    void Increment(const char* key, const std::vector<int>& milestones, const char* eventSuffix);
};

}  // namespace Vornik::Toolbelt
