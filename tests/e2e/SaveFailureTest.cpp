// A disk that refuses writes part-way through a run: the game plays on, shows the player that
// progress is not being saved, and a headless run ends non-zero with one line saying so.
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using nlohmann::json;
using testsupport::RunVornik;

namespace {

struct LimitedRun {
    int code = -1;
    std::vector<json> replies;
    std::vector<std::string> errorLines;  // standard error lines that are not log lines
};

// The game under a file-size limit: once the store's write-ahead log would grow past it, every
// commit fails as on a full disk, with no hook in the game.
LimitedRun RunWithFileLimit(const std::string& data, int blocks, const std::vector<json>& requests) {
    testsupport::TempDir scratch;
    const std::string in = scratch.Str() + "/in", out = scratch.Str() + "/out", err = scratch.Str() + "/err";
    {
        std::ofstream f(in);
        for (const json& r : requests) f << r.dump() << "\n";
    }
    const std::string cmd = "/bin/sh -c 'ulimit -f " + std::to_string(blocks) + "; exec " +
                            testsupport::VornikBinary() + " --driver --autoplay --seed 4 --data " + data +
                            "' < " + in + " > " + out + " 2> " + err;
    const int status = std::system(cmd.c_str());
    LimitedRun run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream replies(out), errors(err);
    for (std::string line; std::getline(replies, line);)
        run.replies.push_back(json::parse(line, nullptr, false));
    for (std::string line; std::getline(errors, line);)
        if (!line.starts_with("[")) run.errorLines.push_back(line);
    return run;
}

TEST(SaveFailureTest, RefusedWritesWarnThePlayerAndFailTheRun) {
    testsupport::TempDir data;
    ASSERT_EQ(RunVornik("--headless --frames 5 --data " + data.Str()).code, 0);

    const json banner = {{"cmd", "inspect"}, {"path", "SaveWarning/banner"}};
    const LimitedRun run = RunWithFileLimit(
        data.Str(), 300, {{{"cmd", "advance"}, {"seconds", 120}}, banner, {{"cmd", "quit"}}});
    EXPECT_EQ(run.code, 1);
    ASSERT_EQ(run.replies.size(), 3u);
    EXPECT_TRUE(run.replies[1].value("active", false)) << "no warning on screen: " << run.replies[1].dump();
    ASSERT_EQ(run.errorLines.size(), 1u) << ::testing::PrintToString(run.errorLines);
    EXPECT_TRUE(run.errorLines[0].starts_with("vornik: the save store refused ")) << run.errorLines[0];

    // What did reach the file is a sound store, and with room again the game saves and warns no more.
    const auto again =
        testsupport::RunVornik("--driver --data " + data.Str(),
                               json{{"cmd", "advance"}, {"seconds", 1}}.dump() + "\n" + banner.dump() + "\n");
    EXPECT_EQ(again.code, 0);
    std::istringstream lines(again.out);
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    EXPECT_FALSE(json::parse(line, nullptr, false).value("active", true)) << line;
    for (const auto& e : std::filesystem::directory_iterator(data.Path()))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
}

}  // namespace
