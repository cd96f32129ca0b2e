#pragma once
#include "support/DriverSession.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// A test that plays the shipped game through the driver, in this process: every request must be
// answered "ok", and the usual requests have a short form.
class DriverSessionTest : public ::testing::Test {
protected:
    using json = nlohmann::json;

    explicit DriverSessionTest(uint64_t seed = 11) : session(seed) {}
    void SetUp() override { ASSERT_TRUE(session.started()); }

    json Ask(const json& request) {
        json reply = session.Ask(request.dump());
        EXPECT_TRUE(reply["ok"].get<bool>()) << request.dump() << " -> " << reply.dump();
        return reply;
    }
    json Click(const std::string& path) { return Ask({{"cmd", "click"}, {"path", path}}); }
    // Game frames for `seconds` of real time, stopping early once the game is in state `until`.
    json Advance(double seconds, const char* until = nullptr) {
        json q = {{"cmd", "advance"}, {"seconds", seconds}};
        if (until) q["until"] = {{"state", until}};
        return Ask(q);
    }
    json State() { return Ask({{"cmd", "state"}}); }
    json Inspect(const std::string& path) { return Ask({{"cmd", "inspect"}, {"path", path}}); }
    std::string Text(const std::string& path) { return Inspect(path)["text"].get<std::string>(); }
    json Store(const std::string& key) { return Ask({{"cmd", "store"}, {"key", key}})["value"]; }

    DriverSession session;
};

// Runs the game binary as a child with `args`, one driver request a line on its input; the replies,
// one per request (a line that is not JSON reads as a discarded value). The run must end cleanly.
inline std::vector<nlohmann::json> DriveChild(const std::string& args, const std::vector<nlohmann::json>& requests) {
    std::string input;
    for (const nlohmann::json& r : requests) input += r.dump() + "\n";
    const ChildRun run = RunVornik(args, input);
    EXPECT_EQ(run.code, 0);
    std::vector<nlohmann::json> replies;
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) replies.push_back(nlohmann::json::parse(line, nullptr, false));
    EXPECT_EQ(replies.size(), requests.size()) << run.out;
    return replies;
}

}  // namespace testsupport
