/*
 * Checks what the facade keeps from one launch to the next, namely the launch count, the first day
 * and the retention flag, and how it pairs game starts with finishes. Launch quits the current
 * world and starts another on the same save folder at a chosen time, so days pass without waiting.
 * Attribution events are sent only once their layer is ready, so tests step until then before
 * counting. The event recorder belongs to the world, so each launch counts its own events from
 * zero.
 */
#include "game/services/VnManager.h"

#include "game/services/AnalyticsManager.h"
#include "game/services/ServicesWorld.h"
#include "game/services/VnDataManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Vornik::Toolbelt;
using servicestest::ServicesWorld;
using servicestest::Utc;

namespace {

// 24 × 60 × 60 × 1000 milliseconds.
constexpr int64_t kDay = 86'400'000;

class VnManagerTest : public ::testing::Test {
protected:
    // Quits the running launch, if any, and starts the next one at `now`.
    ServicesWorld& Launch(int64_t now) {
        // The old world has to quit before the next one opens the same folder. A reference
        // returned by an earlier Launch is no longer valid after this line.
        game.reset();
        game.emplace(data, now);
        EXPECT_NE(game->facade, nullptr);
        return *game;
    }

    testsupport::TempDir dir;
    // Kept apart from dir so that a test can point its launches at another folder, as the
    // retention cases do.
    std::string data = dir.Str();  // the save folder launches use
    std::optional<ServicesWorld> game;
    const int64_t first = Utc("2026-12-24T10:00:00Z");
};

TEST_F(VnManagerTest, FirstLaunchCountsAndStoresTheDayWithoutAttributionEvents) {
    ServicesWorld& g = Launch(first);
    EXPECT_EQ(VnManager::instance.Get(), g.facade);
    EXPECT_EQ(g.facade->GetPlayerLaunchCount(), 1);
    EXPECT_TRUE(g.facade->IsFirstTimeAppLaunched());
    // Raw keys, without the game's version suffix.
    EXPECT_EQ(g.store().GetInt("VN_PLAYER_LAUNCH_COUNT"), 1);
    EXPECT_EQ(g.store().GetString("VN_PLAYER_FIRST_DAY"), "2026-12-24");
    g.UntilAttributionReady();
    EXPECT_EQ(g.AttributionEvents(), 0);

    // One hour later on the same day: the launch is no longer the first, but the stored day is
    // unchanged.
    Launch(first + 3600'000);
    EXPECT_FALSE(game->facade->IsFirstTimeAppLaunched());
    EXPECT_EQ(game->store().GetString("VN_PLAYER_FIRST_DAY"), "2026-12-24") << "the first day never moves";
}

TEST_F(VnManagerTest, TheTwentiethLaunchIsReportedOnceTheAttributionLayerIsReady) {
    Launch(first);
    // Written into the running launch's store, so the next launch counts up to 19 and the one
    // after that to 20. The clock stays at the same time because only the count matters here.
    game->store().SetInt(VnManager::PLAYER_LAUNCH_COUNT, 18);
    Launch(first).UntilAttributionReady();
    EXPECT_EQ(game->Events("attribution", "20_game_launch"), 0) << "19th launch";

    ServicesWorld& twentieth = Launch(first);
    EXPECT_EQ(twentieth.facade->GetPlayerLaunchCount(), 20);
    // A single frame is too short for the layer to get ready, so the event has to wait and not be
    // lost.
    twentieth.Step();
    EXPECT_EQ(twentieth.Events("attribution", "20_game_launch"), 0) << "not before the layer is ready";
    twentieth.UntilAttributionReady();
    EXPECT_EQ(twentieth.Events("attribution", "20_game_launch"), 1);
    // Two more seconds of frames show that the event isn't sent again later in the same launch.
    twentieth.StepSeconds(2);
    EXPECT_EQ(twentieth.Events("attribution", "20_game_launch"), 1);

    // The report is tied to exactly 20 launches, not to 20 or more.
    Launch(first).UntilAttributionReady();
    EXPECT_EQ(game->Events("attribution", "20_game_launch"), 0) << "21st launch";
}

TEST_F(VnManagerTest, RetentionOfTheFirstDayWithAMovedClock) {
    struct Case {
        const char* name;
        // Each offset counts from the first launch at 10:00, not from the launch before it.
        std::vector<int64_t> laterLaunches;  // after the first launch
        std::vector<int> expected;           // retention_d1 events sent by each of them
    } cases[] = {
        {"next day", {kDay + 5 * 3600'000}, {1}},
        {"next day twice", {kDay, kDay + 3600'000}, {1, 0}},
        {"first return two days later", {2 * kDay}, {0}},
        {"same day, then next day", {3600'000, kDay}, {0, 1}},
        {"just before midnight, then just after",
         {13 * 3600'000 + 59 * 60'000, 14 * 3600'000 + 60'000},
         {0, 1}},
    };
    // Calendar days decide, not spans of 24 hours. In the midnight case the offsets give 23:59 and
    // 00:01: two minutes apart, yet only the second is on the next day and sends the event. A
    // first return after two days sends nothing, and a second launch on the next day doesn't
    // repeat it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir install;  // a fresh install per case
        data = install.Str();
        Launch(first).UntilAttributionReady();
        for (size_t i = 0; i < c.laterLaunches.size(); ++i) {
            Launch(first + c.laterLaunches[i]).UntilAttributionReady();
            EXPECT_EQ(game->Events("attribution", "retention_d1"), c.expected[i]) << "launch " << i + 2;
        }
        // The world has to quit before install goes out of scope at the end of this pass and takes
        // its folder with it.
        game.reset();
    }
}

TEST_F(VnManagerTest, ARetentionLaunchThatQuitsBeforeTheLayerIsReadyIsSentByTheNextOne) {
    Launch(first).UntilAttributionReady();
    // Only one frame, so the launch is on the right day but ends before the event can be sent.
    Launch(first + kDay).Step();  // quits at once
    EXPECT_EQ(game->Events("attribution", "retention_d1"), 0);
    // The flag must not be set before the event has gone out, or the next launch would take it as
    // sent and skip it.
    EXPECT_NE(game->store().GetInt("VN_PLAYER_RETENTION_D1"), 1);
    Launch(first + kDay + 60'000).UntilAttributionReady();
    EXPECT_EQ(game->Events("attribution", "retention_d1"), 1);
    EXPECT_EQ(game->store().GetInt("VN_PLAYER_RETENTION_D1"), 1);
}

TEST_F(VnManagerTest, ADamagedFirstDayIsKeptAndOnlySkipsTheRetentionCheck) {
    Launch(first);
    // Text that ParseDay can't read. The next launch must leave it as it is; writing a new first
    // day would start retention afresh for an old player.
    game->store().SetString(VnManager::PLAYER_FIRST_DAY, "24.12.2026 (de)");
    Launch(first + kDay).UntilAttributionReady();
    EXPECT_EQ(game->Events("attribution", "retention_d1"), 0);
    EXPECT_EQ(game->store().GetString(VnManager::PLAYER_FIRST_DAY), "24.12.2026 (de)");
    // The launch is still counted, so the damaged day affects nothing but retention.
    EXPECT_EQ(game->facade->GetPlayerLaunchCount(), 2);
}

// Both year-month-day and month/day/year are read, so 01/05/2027 is 5 January and 24/12/2026 is
// refused for its month of 24. Days must exist: 29 February passes in 2024, 30 February doesn't.
// Trailing characters are refused as well.
TEST_F(VnManagerTest, DaysAreStoredInOneFixedFormAndReadBackExactly) {
    struct Case {
        const char* text;
        bool ok;
        const char* day;  // as FormatDay writes it back
    } cases[] = {
        {"2026-12-24", true, "2026-12-24"},
        {"12/24/2026", true, "2026-12-24"},
        {"01/05/2027", true, "2027-01-05"},
        {"2024-02-29", true, "2024-02-29"},
        {"2026-02-30", false, ""},
        {"24/12/2026", false, ""},
        {"2026-12-24x", false, ""},
        {"NoDate", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        int64_t day = 0;
        EXPECT_EQ(VnManager::ParseDay(c.text, day), c.ok) << c.text;
        if (c.ok) {
            // ParseDay gives whole days and FormatDay takes milliseconds, hence the factor kDay.
            EXPECT_EQ(VnManager::FormatDay(day * kDay), c.day) << c.text;
        }
    }
    // The time of day is dropped, not rounded up, even one second before midnight.
    EXPECT_EQ(VnManager::FormatDay(Utc("2026-12-24T23:59:59Z")), "2026-12-24");
}

TEST_F(VnManagerTest, GamesPairStartsWithFinishes) {
    ServicesWorld& g = Launch(first);
    g.UntilAttributionReady();
    AnalyticsManager* analytics = g.facade->analyticsManager();
    ASSERT_NE(analytics, nullptr);

    // A finish with no start before it must leave no game record and count no level.
    g.facade->OnGameFinished(false, 0);  // a Lose without a start
    EXPECT_FALSE(analytics->lastGame().has_value());
    EXPECT_EQ(g.facade->dataManager()->GetLevelPlayed(), 0);

    g.facade->OnGameStarted(3);
    g.StepSeconds(1.5f);
    // This second start must neither count a game nor restart the play time. The 1500 ms checked
    // below run from the first start; a restart here would leave almost nothing.
    g.facade->OnGameStarted(3);  // entering Playing again without an end
    EXPECT_EQ(g.facade->GetPlayerGameCount(), 1);
    EXPECT_EQ(g.Events("analytics", "game_start"), 1);
    EXPECT_TRUE(g.facade->HasGameStarted());

    g.facade->OnGameFinished(true, 0);
    EXPECT_FALSE(g.facade->HasGameStarted());
    ASSERT_TRUE(analytics->lastGame().has_value());
    EXPECT_EQ(analytics->lastGame()->status, "WIN");
    EXPECT_EQ(analytics->lastGame()->level, 3);
    // The tolerance of 20 ms is a little more than one frame, which lasts about 16.7 ms.
    EXPECT_NEAR(static_cast<double>(analytics->lastGame()->playTimeMs), 1500, 20);
    EXPECT_EQ(analytics->session().wins, 1);
    EXPECT_EQ(g.facade->dataManager()->GetLevelPlayed(), 1);
    EXPECT_EQ(g.Events("attribution", "1_level_played"), 1);

    g.facade->OnGameFinished(false, 0);  // a second end: nothing more
    EXPECT_EQ(analytics->session().losses, 0);
    g.facade->OnGameStarted(4);
    g.facade->OnGameFinished(false, 0);
    EXPECT_EQ(analytics->lastGame()->status, "LOSE");
    // Two games, for levels 3 and 4: the repeated start and the finishes without a start have
    // added none.
    EXPECT_EQ(g.facade->GetPlayerGameCount(), 2);
    EXPECT_EQ(g.Events("attribution", "2_level_played"), 0) << "2 is not a milestone";
}

TEST_F(VnManagerTest, ASecondFacadeRemovesItselfBeforeItsServicesWake) {
    ServicesWorld& g = Launch(first);
    std::vector<std::string> errors;
    // The copy has no parent, so it sits beside the first facade's objects and not below them.
    engine::GameObject* copy =
        engine::Templates::Instantiate(*g.world, "Services/VnManager", nullptr, &errors);
    ASSERT_NE(copy, nullptr);
    // One frame is enough for the copy to be gone; the instance and the launch count must still be
    // those of the first facade.
    g.Step();
    EXPECT_EQ(VnManager::instance.Get(), g.facade);
    EXPECT_EQ(g.facade->GetPlayerLaunchCount(), 1) << "the copy counted no launch";
    EXPECT_EQ(g.world->Find("VnManager(Clone)"), nullptr);
}

}  // namespace
