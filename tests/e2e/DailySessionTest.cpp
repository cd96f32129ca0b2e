// The daily missions through the real binary and its driver: a player plays, opens the panel from
// the HUD, collects a kill mission and an advert mission, finds them collected after a restart, and
// gets fresh missions once the clock has passed the next reset hour.
#include "support/DriverSessionTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Checks every reply for ok, so the tests need not; a reply without the field counts as failed.
// These are expectations that let the run go on, which is why callers still assert the number of
// replies before indexing.
std::vector<json> Drive(const std::string& dataDir, const std::vector<json>& requests) {
    const std::vector<json> replies =
        testsupport::DriveChild("--driver --seed 5 --data " + dataDir, requests);
    for (const json& r : replies) EXPECT_TRUE(r.value("ok", false)) << r.dump();
    return replies;
}

// The mission of that object name in a state reply.
json Mission(const json& state, const std::string& name) {
    // Missions are looked up by name because their position changes: completed ones move to the
    // top.
    for (const json& m : state["dailies"]["missions"])
        if (m["name"] == name) return m;
    // The failure is recorded and an empty object returned; reading a flag from it with
    // get<bool>() then throws, which ends the test as failed too.
    ADD_FAILURE() << "no mission " << name << " in " << state["dailies"].dump();
    return json::object();
}

// A value of 2.5 with exponent 4 gives 25000.
double Coins(const json& state) {
    return state["coins"]["value"].get<double>() * std::pow(10.0, state["coins"]["exponent"].get<double>());
}

TEST(DailySessionTest, APlayerCollectsFromThePanelKeepsItOverARestartAndGetsFreshMissionsTheNextDay) {
    testsupport::TempDir data;
    const json state = {{"cmd", "state"}};
    // The advance stops as soon as 50 kills are reached, with 400 seconds as the limit. Order
    // matters for the advert: it is made ready before the click that shows it, then finished, and
    // half a second passes before reply 10 looks at the reward.
    const std::vector<json> first =
        Drive(data.Str(), {
                              {{"cmd", "advance"}, {"seconds", 400}, {"until", {{"kills", 50}}}},
                              state,                                                  // 1
                              {{"cmd", "click"}, {"path", "**/dailyMission/bMenu"}},  // 2
                              {{"cmd", "click"}, {"path", "**/Kills/bValidate"}},     // 3
                              {{"cmd", "store"}, {"key", "DAILIES"}},  // 4: before any save signal
                              state,                                   // 5
                              {{"cmd", "ads"}, {"ready", true}, {"format", "rewarded"}},
                              {{"cmd", "click"}, {"path", "**/Advert/bValidate"}},
                              {{"cmd", "ads"}, {"action", "finish"}},
                              {{"cmd", "advance"}, {"seconds", 0.5}},
                              state,  // 10
                              {{"cmd", "quit"}},
                          });
    ASSERT_EQ(first.size(), 12u);
    // Without the 50 kills the Kills mission is not complete, and nothing below could hold.
    ASSERT_TRUE(first[0].value("reached", false)) << first[0].dump();
    EXPECT_TRUE(Mission(first[1], "Kills")["complete"].get<bool>());
    EXPECT_TRUE(first[1]["dailies"]["dot"].get<bool>());
    EXPECT_EQ(first[1]["dailies"]["missions"][0]["name"], "Kills");  // completed: on top
    // The default is true so that a reply lacking the field fails here.
    EXPECT_FALSE(first[2].value("blocked", true));
    // The stored value is itself JSON text and is searched as a plain string, so the match depends
    // on ID coming directly before done, without spaces.
    EXPECT_NE(first[4]["value"].get<std::string>().find("{\"ID\":\"Kill 50 zombies\",\"done\":true"),
              std::string::npos)
        << first[4].dump();
    EXPECT_TRUE(first[5]["dailies"]["open"].get<bool>());
    EXPECT_FALSE(first[5]["dailies"]["dot"].get<bool>());
    EXPECT_TRUE(Mission(first[5], "Kills")["collected"].get<bool>());
    // No time is advanced between replies 1 and 5, so the rise comes from collecting the mission,
    // not from fighting.
    EXPECT_GT(Coins(first[5]), Coins(first[1]));
    // The advert mission pays 15 gems.
    EXPECT_EQ(first[10]["gems"].get<int>(), first[5]["gems"].get<int>() + 15);
    EXPECT_TRUE(Mission(first[10], "Advert")["collected"].get<bool>());
    const double played = Mission(first[10], "PlayTime")["progress"].get<double>();

    // The first state comes before any advance, so it shows what the start loaded. Moving the
    // clock by 86400 seconds, a full day, crosses the daily reset whatever the hour the test runs
    // at; the short advance lets the game notice it.
    const std::vector<json> second = Drive(data.Str(), {
                                                           state,
                                                           {{"cmd", "clock"}, {"advanceSeconds", 86400}},
                                                           {{"cmd", "advance"}, {"seconds", 0.1}},
                                                           state,
                                                           {{"cmd", "quit"}},
                                                       });
    ASSERT_EQ(second.size(), 5u);
    EXPECT_TRUE(Mission(second[0], "Kills")["collected"].get<bool>());
    EXPECT_TRUE(Mission(second[0], "Advert")["collected"].get<bool>());
    // Play time may have grown after reply 10 but must not have been lost.
    EXPECT_GE(Mission(second[0], "PlayTime")["progress"].get<double>(), played);
    EXPECT_FALSE(second[0]["dailies"]["open"].get<bool>());  // a start shows the panel closed
    for (const json& m : second[3]["dailies"]["missions"]) {
        EXPECT_FALSE(m["collected"].get<bool>()) << m.dump();
        // Play time goes on through the 0.1 s advanced.
        if (m["name"] != "Gift" && m["name"].get<std::string>().rfind("PlayTime", 0) != 0) {
            // rfind with position 0 tests for a prefix, so every mission whose name begins with
            // PlayTime is exempt, and so is Gift.
            EXPECT_EQ(m["progress"], 0) << m.dump();
        }
    }
    EXPECT_TRUE(Mission(second[3], "Advert")["collectable"].get<bool>());
}

}  // namespace
