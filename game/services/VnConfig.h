#pragma once
#include "engine/core/FieldVisitor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace Vornik::Toolbelt {

// The services configuration, authored in content (Config/VnConfig.json) and loaded by the facade
// when it wakes. Field names are the file's keys.
struct VnConfig {
    static constexpr const char* VERSION = "1.28.0";  // the services layer's version

    // The log categories of `activeLogs`; a 32-bit set of flags.
    enum LogCategory : int32_t { RessourceLoader = 1, WebRequest = 2, AdMediation = 4 };

    // One local notification scheduled at every start.
    struct Notification {
        std::string key;
        std::string title;    // a text id of the string tables, or the text itself
        std::string message;  // likewise
        int minutes = 0;      // delay (and repeat period) of a non-daily notification
        bool repeats = false;
        bool isDaily = false;  // with `repeats`: every day at `utcHourTime`
        int utcHourTime = 0;   // 0..23
        bool optionAlert = false;
        bool optionSound = false;
        bool optionBadge = false;
        int numberBadge = 0;

        void Fields(engine::FieldVisitor& v) {
            v("key", key);
            v("title", title);
            v("message", message);
            v("minutes", minutes);
            v("repeats", repeats);
            v("isDaily", isDaily);
            v("utcHourTime", utcHourTime);
            v("optionAlert", optionAlert);
            v("optionSound", optionSound);
            v("optionBadge", optionBadge);
            v("numberBadge", numberBadge);
        }
    };

    // A share of players put in an A/B sample on their first launch.
    struct ABSample {
        std::string name;
        float percent = 0;  // 0..100; the shares of all samples add up to 100 at most
        void Fields(engine::FieldVisitor& v) {
            v("name", name);
            v("percent", percent);
        }
    };

    std::string gameVnId;  // the game's identifier with the services back end
    bool Vibration = true;
    bool SoundEffect = true;
    bool SoundMusic = true;
    std::string Music = "theme";  // the music loop played from the start
    float MusicVolume = 0.6f;
    bool InterstitialEnabled = true;
    float InterstitialInterval = 30;  // seconds of game time between two interstitials
    std::vector<Notification> NotificationsAuto;
    std::vector<ABSample> ABSamples;
    std::string ABForcedSample;  // replaces the player's sample in development builds
    bool ABDebugLog = false;
    bool AdsDebugLog = false;
    bool AnalyticsDebugLog = false;
    int32_t activeLogs = 0;                          // LogCategory flags
    std::vector<std::string> Languages{"en", "fr"};  // the order the language button walks
    std::string DefaultLanguage = "en";

    void Fields(engine::FieldVisitor& v) {
        v("gameVnId", gameVnId);
        v("Vibration", Vibration);
        v("SoundEffect", SoundEffect);
        v("SoundMusic", SoundMusic);
        v("Music", Music);
        v("MusicVolume", MusicVolume);
        v("InterstitialEnabled", InterstitialEnabled);
        v("InterstitialInterval", InterstitialInterval);
        v("NotificationsAuto", NotificationsAuto);
        v("ABSamples", ABSamples);
        v("ABForcedSample", ABForcedSample);
        v("ABDebugLog", ABDebugLog);
        v("AdsDebugLog", AdsDebugLog);
        v("AnalyticsDebugLog", AnalyticsDebugLog);
        v("activeLogs", activeLogs);
        v("Languages", Languages);
        v("DefaultLanguage", DefaultLanguage);
    }

    // Reads the content file at `path` ("Config/VnConfig") into `out`. Every problem is listed in
    // `errors`, each naming the file and the field: a file that is missing or not JSON, an unknown
    // field (a typo must not pass silently), a value of the wrong type or out of range. On any
    // error `out` is left as it was.
    static bool Load(const engine::World& world, const std::string& path, VnConfig& out,
                     std::vector<std::string>& errors);
    // The same from text, for tests; `path` only names the file in messages.
    static bool Parse(const std::string& text, const std::string& path, VnConfig& out,
                      std::vector<std::string>& errors);

    // Release builds switch every debug-log flag off, whatever the file says.
    void DisableDebugLogs();
};

}  // namespace Vornik::Toolbelt
