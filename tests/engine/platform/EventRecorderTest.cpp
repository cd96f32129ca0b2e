/*
 * Checks that analytics and attribution events reach one shared recorder, and that it writes them
 * to a file once a data folder is set. The first test freezes the clock, sends one event through
 * either service and reads the file back as JSON; the others cover a recorder with no folder and
 * the start-up callback of attribution.
 */
#include "engine/platform/EventRecorder.h"

#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Attribution.h"
#include "engine/platform/Platform.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

using namespace engine;

namespace {

// A missing file gives an empty list, since the loop never runs. A blank or cut-off line makes
// parse throw, so a line that is not whole JSON fails the test.
std::vector<nlohmann::json> ReadLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(EventRecorderTest, AnalyticsAndAttributionAppendOneJsonLinePerEvent) {
    testsupport::TempDir dir;
    World world;
    // The clock stands still so that the stamp can be compared exactly: 250 ms past 10:00:00 must
    // come out as 10:00:00.250Z.
    world.clock().Freeze();
    int64_t t0 = 0;
    ASSERT_TRUE(Clock::ParseIso("2026-12-24T10:00:00Z", t0));
    world.clock().SetNow(t0 + 250);
    world.Service<EventRecorder>().SetDataDir(dir.Str());
    Platform& platform = world.Service<Platform>();

    platform.analytics().LogEvent("game_end", {{"level", int64_t{3}},
                                               {"status", std::string("WIN")},
                                               {"playTimeMs", int64_t{61250}},
                                               {"complete", true}});
    platform.attribution().SendEvent("20_game_launch");

    const auto lines = ReadLines((dir.Path() / "analytics.jsonl").string());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["time"], "2026-12-24T10:00:00.250Z");
    EXPECT_EQ(lines[0]["sink"], "analytics");
    EXPECT_EQ(lines[0]["name"], "game_end");
    EXPECT_EQ(lines[0]["params"]["level"], 3);
    EXPECT_EQ(lines[0]["params"]["status"], "WIN");
    EXPECT_EQ(lines[0]["params"]["complete"], true);
    EXPECT_EQ(lines[1]["sink"], "attribution");
    EXPECT_EQ(lines[1]["name"], "20_game_launch");
    EXPECT_TRUE(lines[1]["params"].is_object());

    // Lines are appended: a second world on the same folder adds to the file.
    World again;
    again.Service<EventRecorder>().SetDataDir(dir.Str());
    again.Service<Platform>().analytics().LogEvent("session_start", {});
    EXPECT_EQ(ReadLines((dir.Path() / "analytics.jsonl").string()).size(), 3u);
    // The first world sent this event once, and a second recorder on the same file does not change
    // that count.
    EXPECT_EQ(world.Service<EventRecorder>().Count("attribution", "20_game_launch"), 1);
}

TEST(EventRecorderTest, WithoutADataFolderEventsStayInMemory) {
    World world;
    world.Service<Platform>().analytics().LogEvent("rewarded_show", {});
    ASSERT_EQ(world.Service<EventRecorder>().recent().size(), 1u);
    EXPECT_EQ(world.Service<EventRecorder>().recent().back().name, "rewarded_show");
    EXPECT_TRUE(world.Service<EventRecorder>().filePath().empty());
}

TEST(EventRecorderTest, AttributionIsReadyOnALaterFrameAndCallsBackOnce) {
    World world;
    Attribution& mmp = world.Service<Platform>().attribution();
    int ready = 0;
    mmp.Start([&] { ++ready; });
    mmp.Start([&] { ready += 100; });  // the first callback stands
    // Start must return before the service is ready. Sixty frames of 1/60 s then give it one
    // second; a ready count of 1 rules out the second callback, which would have added 100.
    EXPECT_FALSE(mmp.IsReady());
    for (int i = 0; i < 60; ++i) world.Frame(1.0f / 60);
    EXPECT_TRUE(mmp.IsReady());
    EXPECT_EQ(ready, 1);
}

}  // namespace
