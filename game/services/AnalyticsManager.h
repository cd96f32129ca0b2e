#pragma once
#include "engine/platform/EventParams.h"
#include "game/services/BaseManager.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Vornik::Toolbelt {

// Analytics of played games and of adverts, sent to the analytics back end only while the player
// consents to analytics (the privacy screen's choice).
//
// Events: "session_start" {session}, "game_start" {level, session_games}, "game_end" {level, status
// ("WIN", "LOSE", or "UNFINISHED" for a game a new start closed), score, play_time_ms,
// session_wins, session_losses}, "session_end" {games, wins, losses}, and the advert events
// "interstitial_show", "interstitial_click", "rewarded_show", "rewarded_click". Play time is real
// time, so the game's speed and adverts' freezes do not change it.
class AnalyticsManager : public BaseManager {
public:
    // A played game as it is being measured.
    struct GameRecord {
        int level = 0;
        std::string startUtc;
        double startRealTime = 0;  // the world's real clock, seconds
        std::string status;        // "WIN" or "LOSE" once finished
        float score = 0;
        int64_t playTimeMs = 0;
    };
    // The counts of this run of the program.
    struct Session {
        int games = 0;
        int wins = 0;
        int losses = 0;
    };

    void OnGameStarted(int level);
    void OnGameFinished(bool levelComplete, float score);
    // One of the four advert events.
    void OnAdEvent(const std::string& name);

    const std::optional<GameRecord>& openGame() const { return _game; }
    const Session& session() const { return _session; }
    // The last game closed, for tests and the driver.
    const std::optional<GameRecord>& lastGame() const { return _last; }

    void Start() override;
    void OnQuit() override;

private:
    void CloseGame(const char* status);
    bool Consents() const;
    void Send(const std::string& name, const engine::EventParams& params);

    std::optional<GameRecord> _game;
    std::optional<GameRecord> _last;
    Session _session;
};

}  // namespace Vornik::Toolbelt
