/*
 * Keeps a record of the running game and the session's totals and sends them as analytics events.
 * A game opens in OnGameStarted and closes through CloseGame, whether it was finished, replaced by
 * a new one or cut short by quitting. Send checks consent for each event, while the counting goes
 * on regardless.
 */
#include "game/services/AnalyticsManager.h"

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Platform.h"
#include "game/services/ToolbeltLog.h"
#include "game/services/VnDataManager.h"
#include "game/services/VnManager.h"

#include <cmath>

namespace Vornik::Toolbelt {

namespace {
constexpr const char* kUnfinished = "UNFINISHED";
}

bool AnalyticsManager::Consents() const {
    const VnManager* m = vnManager();
    const VnDataManager* d = m ? m->dataManager() : nullptr;
    // Without a data store there is no refusal to read, and events are sent.
    return !d || d->GetGdprAnalytics();
}

void AnalyticsManager::Send(const std::string& name, const engine::EventParams& params) {
    if (!Consents()) return;
    if (const VnManager* m = vnManager(); m && m->vnConfig.AnalyticsDebugLog)
        ToolbeltLog("Analytics : " + name);
    world().Service<engine::Platform>().analytics().LogEvent(name, params);
}

void AnalyticsManager::Start() {
    const VnManager* m = vnManager();
    Send("session_start", {{"session", int64_t{m ? m->GetPlayerLaunchCount() : 0}}});
}

void AnalyticsManager::OnQuit() {
    BaseManager::OnQuit();
    // Closed first so that its game_end precedes session_end. An unfinished game is neither a win
    // nor a loss, so 5 games may come with 2 wins and 2 losses.
    if (_game) CloseGame(kUnfinished);
    Send("session_end", {{"games", int64_t{_session.games}},
                         {"wins", int64_t{_session.wins}},
                         {"losses", int64_t{_session.losses}}});
}

void AnalyticsManager::OnGameStarted(int level) {
    if (_game) CloseGame(kUnfinished);
    GameRecord g;
    g.level = level;
    g.startUtc = engine::Clock::FormatIso(world().clock().NowMs());
    // Unscaled time keeps game speed out of the measured play time.
    g.startRealTime = world().time.unscaledTime;
    _game = g;
    ++_session.games;
    Send("game_start", {{"level", int64_t{level}}, {"session_games", int64_t{_session.games}}});
}

void AnalyticsManager::OnGameFinished(bool levelComplete, float score) {
    // A second finish for the same game is ignored and cannot count twice.
    if (!_game) return;
    _game->score = score;
    // Counted before CloseGame, whose event carries the totals including this game.
    if (levelComplete)
        ++_session.wins;
    else
        ++_session.losses;
    CloseGame(levelComplete ? "WIN" : "LOSE");
}

void AnalyticsManager::CloseGame(const char* status) {
    // Needs an open game; callers check _game first.
    GameRecord g = *_game;
    _game.reset();
    g.status = status;
    // Seconds to whole milliseconds, rounded: 12.3456 becomes 12346.
    g.playTimeMs = static_cast<int64_t>(std::llround((world().time.unscaledTime - g.startRealTime) * 1000.0));
    Send("game_end", {{"level", int64_t{g.level}},
                      {"status", g.status},
                      {"score", double{g.score}},
                      {"play_time_ms", g.playTimeMs},
                      {"start", g.startUtc},
                      {"session_wins", int64_t{_session.wins}},
                      {"session_losses", int64_t{_session.losses}}});
    _last = std::move(g);
}

void AnalyticsManager::OnAdEvent(const std::string& name) {
    Send(name, {});
}

}  // namespace Vornik::Toolbelt
