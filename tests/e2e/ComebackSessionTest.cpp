// Coming back to the game on the shipped content, through the real binary: hours away pay coins on
// the welcome-back pop-up, and a speed boost bought with gems doubles the game's speed.
#include "engine/core/Clock.h"
#include "support/DriverSessionTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Each call is one complete run of the game on dataDir, with the seed fixed at 1. Replies stand in
// the order of the requests, so the tests below pick a reply by the position of its request.
std::vector<json> Drive(const std::string& dataDir, const std::vector<json>& requests) {
    const std::vector<json> replies = testsupport::DriveChild("--driver --seed 1 --data " + dataDir, requests);
    return replies;
}

// Balances travel as a value and a power of ten: value 1.5 with exponent 3 is 1500.
double Coins(const json& state) {
    return state["coins"]["value"].get<double>() * std::pow(10.0, state["coins"]["exponent"].get<double>());
}

TEST(ComebackSessionTest, HoursAwayArePaidOnceOnTheWelcomeBackPopup) {
    testsupport::TempDir data;
    // This session ends with quit before the store is edited and the folder is started on again,
    // because two games cannot hold one save at a time.
    const std::vector<json> first =
        Drive(data.Str(), {{{"cmd", "advance"}, {"seconds", 5}}, {{"cmd", "state"}}, {{"cmd", "quit"}}});
    // The size is asserted, not just expected, because the lines after it index into the replies.
    ASSERT_EQ(first.size(), 3u);
    EXPECT_FALSE(first[1]["offlineGain"]["shown"].get<bool>()) << "a first start pays nothing";

    // Away for four hours: the last save moved back, as a phone left alone would see it.
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // The clock works in milliseconds: 4 * 3600 * 1000 is 14,400,000, which is four hours.
    const std::string before = engine::Clock::FormatIso(now - 4 * 3600 * 1000LL);
    ASSERT_EQ(
        testsupport::RunVornik("store set TIME_LAST_CONNECTION1 " + before + " --data " + data.Str()).code,
        0);

    // No time is advanced between the two state requests, so the click on bGet is what separates
    // their balances.
    const std::vector<json> second = Drive(data.Str(), {{{"cmd", "advance"}, {"seconds", 0.5}},
                                                        {{"cmd", "state"}},
                                                        {{"cmd", "click"}, {"path", "**/bGet"}},
                                                        {{"cmd", "state"}},
                                                        {{"cmd", "quit"}}});
    ASSERT_EQ(second.size(), 5u);
    const json& gain = second[1]["offlineGain"];
    ASSERT_TRUE(gain["shown"].get<bool>()) << second[1].dump();
    // Four hours are 240 minutes; the slack of 2 covers the real time that passes between reading
    // now and the second start.
    EXPECT_NEAR(gain["minutes"].get<double>(), 240, 2);
    const double amount =
        gain["amount"]["value"].get<double>() * std::pow(10.0, gain["amount"]["exponent"].get<double>());
    // With an amount of zero the balance check at the end would hold even if nothing were paid.
    EXPECT_GT(amount, 0);
    EXPECT_TRUE(second[2]["ok"].get<bool>()) << second[2].dump();
    EXPECT_FALSE(second[3]["offlineGain"]["shown"].get<bool>());
    // The tolerance is a millionth of the gain, since both balances are rounded on their way
    // through pow: a gain of 5000 may be off by 0.005.
    EXPECT_NEAR(Coins(second[3]) - Coins(second[1]), amount, 1e-6 * amount);
}

TEST(ComebackSessionTest, ABoostBoughtWithGemsDoublesTheSpeedUntilItEnds) {
    testsupport::TempDir data;
    // The gems are in the store before the first start, so the session opens with enough to buy
    // the boost.
    ASSERT_EQ(testsupport::RunVornik("store set Gems1 7 --int --data " + data.Str()).code, 0);
    // The first state directly follows the click and shows the boost at its start; the 200 seconds
    // are there to outlast it.
    const std::vector<json> run = Drive(data.Str(), {{{"cmd", "advance"}, {"seconds", 1}},
                                                     {{"cmd", "click"}, {"path", "**/bBoost"}},
                                                     {{"cmd", "state"}},
                                                     {{"cmd", "advance"}, {"seconds", 200}},
                                                     {{"cmd", "state"}},
                                                     {{"cmd", "quit"}}});
    ASSERT_EQ(run.size(), 6u);
    EXPECT_TRUE(run[1]["ok"].get<bool>()) << run[1].dump();
    EXPECT_FLOAT_EQ(run[2]["timeScale"].get<float>(), 2);
    // The boost costs 5 gems: 7 - 5 = 2.
    EXPECT_EQ(run[2]["gems"], 2);
    EXPECT_TRUE(run[2]["boost"]["active"].get<bool>());
    // The button is locked while a boost runs, so a second one cannot be bought on top of it.
    EXPECT_FALSE(run[2]["boost"]["interactable"].get<bool>());
    EXPECT_FALSE(run[4]["boost"]["active"].get<bool>()) << run[4].dump();
    // Normal speed again, or frozen if an interstitial happens to be on screen.
    EXPECT_FLOAT_EQ(run[4]["timeScale"].get<float>(), run[4]["adShowing"].get<bool>() ? 0 : 1);
    EXPECT_TRUE(run[4]["boost"]["interactable"].get<bool>());
}

}  // namespace
