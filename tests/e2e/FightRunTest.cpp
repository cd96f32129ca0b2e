// The first level on the shipped content, through the real binary and its driver: a new player
// wins it alone, earns coins, and finds both after a restart.
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Runs the binary once through the shell, with all requests written beforehand, so no request can
// depend on an earlier reply. The scratch folder is separate from dataDir and keeps the request
// file out of the save.
std::vector<json> Drive(const std::string& dataDir, const std::vector<json>& requests, int seed = 1) {
    testsupport::TempDir scratch;
    const std::string inFile = scratch.Str() + "/in";
    {
        // The inner block closes the stream, and so flushes it, before the child opens the file;
        // otherwise the child could read a cut-off list. dump() without an indent keeps each
        // request on one line.
        std::ofstream in(inFile);
        for (const json& r : requests) in << r.dump() << "\n";
    }
    const std::string cmd = testsupport::VornikBinary() + " --driver --seed " + std::to_string(seed) +
                            " --data " + dataDir + " < " + inFile + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // pclose waits for the child and returns its wait status, which is 0 for a normal exit with
    // code 0.
    EXPECT_EQ(pclose(p), 0);
    std::vector<json> replies;
    std::istringstream lines(out);
    // Parsing runs with exceptions off: a line that is not JSON becomes a discarded value and
    // still counts in the size check.
    std::string line;
    while (std::getline(lines, line)) replies.push_back(json::parse(line, nullptr, false));
    EXPECT_EQ(replies.size(), requests.size()) << out;
    return replies;
}

// The saved coin record ("COINS" as {"value","exponent"}) as a double.
double SavedCoins(const json& storeReply) {
    // A key never saved reads as 0 and an unreadable record as -1, so both fail a check for more
    // than zero.
    if (!storeReply.value("present", false)) return 0;
    const json record = json::parse(storeReply["value"].get<std::string>(), nullptr, false);
    if (!record.is_object()) return -1;
    return record["value"].get<double>() * std::pow(10.0, record["exponent"].get<double>());
}

TEST(FightRunTest, ANewPlayerWinsTheFirstLevelAndKeepsLevelAndCoinsAfterARestart) {
    testsupport::TempDir data;
    // The pause has to come before the store requests, since it is what puts the coins on disk.
    // The advance ends at the win, with 180 seconds as the limit.
    const std::vector<json> first =
        Drive(data.Str(), {
                              {{"cmd", "advance"}, {"seconds", 180}, {"until", {{"state", "Win"}}}},
                              {{"cmd", "pause"}, {"paused", true}},  // the background saves the coins
                              {{"cmd", "store"}, {"key", "COINS"}},
                              {{"cmd", "store"}, {"key", "LEVEL"}},
                              {{"cmd", "quit"}},
                          });
    ASSERT_EQ(first.size(), 5u);
    ASSERT_TRUE(first[0].value("reached", false)) << first[0].dump();
    EXPECT_LE(first[0]["gameTime"].get<double>(), 180);
    const double coins = SavedCoins(first[2]);
    EXPECT_GT(coins, 0) << first[2].dump();
    // Winning level 1 moves the saved level to 2.
    EXPECT_EQ(first[3]["value"], 2) << first[3].dump();

    // Nothing is advanced here, so both replies show what the first session left behind.
    const std::vector<json> second = Drive(data.Str(), {
                                                           {{"cmd", "state"}},
                                                           {{"cmd", "store"}, {"key", "COINS"}},
                                                           {{"cmd", "quit"}},
                                                       });
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[0]["level"], 2) << second[0].dump();
    // An unchanged record goes through the same arithmetic, so no wider tolerance is needed.
    EXPECT_DOUBLE_EQ(SavedCoins(second[1]), coins);
}

TEST(FightRunTest, TheSameSeedFightsTheSameFight) {
    double coins[2] = {0, 0};
    long long frames[2] = {0, 0};
    for (int run = 0; run < 2; ++run) {
        // Each run gets its own empty folder; on a shared one the second run would start at level
        // 2 with coins.
        testsupport::TempDir data;
        const std::vector<json> r =
            Drive(data.Str(),
                  {
                      {{"cmd", "advance"}, {"seconds", 180}, {"until", {{"state", "Win"}}}},
                      {{"cmd", "pause"}, {"paused", true}},
                      {{"cmd", "store"}, {"key", "COINS"}},
                      {{"cmd", "quit"}},
                  },
                  7);
        ASSERT_EQ(r.size(), 4u);
        // The default is a long long because its type decides what value() returns.
        frames[run] = r[0].value("frame", -1LL);
        coins[run] = SavedCoins(r[2]);
    }
    // The advance stops at the win, so equal frame counts mean both fights were won at the same
    // moment.
    EXPECT_EQ(frames[0], frames[1]);
    EXPECT_DOUBLE_EQ(coins[0], coins[1]);
}

}  // namespace
