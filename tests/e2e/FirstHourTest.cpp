// A new player's first stretch of play through the real binary: the autoplay bot, what survives a
// restart and a hard kill, the balance report, and the picture of a window it plays in.
#include "engine/render/Image.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

namespace {

using nlohmann::json;

using testsupport::ChildRun;

ChildRun Vornik(const std::string& args, const std::string& input = "") {
    return testsupport::RunVornik(args, input);
}

std::string StoreGet(const std::string& data, const std::string& key) {
    ChildRun r = Vornik("store get " + key + " --data " + data);
    EXPECT_EQ(r.code, 0) << key;
    while (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
    return r.out;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// An hour-long autoplay run in a child process, for tests that stop it from outside.
pid_t StartLongRun(const std::string& data) {
    const std::string binary = testsupport::VornikBinary();
    const pid_t child = fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stderr);
        execl(binary.c_str(), binary.c_str(), "--headless", "--autoplay", "--seed", "4", "--seconds", "3600",
              "--data", data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

// Waits (up to 20 s, far less in practice) until the run has won a level: the level is written at
// once, so it is on disk while the game plays on. The level reached.
int WaitForSecondLevel(const std::string& data) {
    // A bound on the wait, not a measure: under the sanitizers on a small machine each look at the
    // store starts a slow process, and the bot reaches level 2 within seconds when nothing is wrong.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    int level = 0;
    while (level < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ChildRun r = Vornik("store get LEVEL1 --data " + data);
        if (r.code == 0) level = std::atoi(r.out.c_str());
    }
    return level;
}

TEST(FirstHourTest, AutoplayProgressSurvivesQuitAndRestart) {
    testsupport::TempDir data;
    ASSERT_EQ(Vornik("--headless --autoplay --seed 2 --seconds 45 --data " + data.Str()).code, 0);
    const int level = std::stoi(StoreGet(data.Str(), "LEVEL1"));
    const std::string coins = StoreGet(data.Str(), "COINS1");
    EXPECT_GE(level, 3) << "the bot wins the first levels";
    EXPECT_NE(StoreGet(data.Str(), "DamageLevel1"), "1") << "the bot bought damage";

    // The next session starts where the last one stopped, with the saved balance in memory.
    ChildRun r =
        Vornik("--driver --seed 2 --data " + data.Str(), "{\"cmd\":\"state\"}\n{\"cmd\":\"quit\"}\n");
    ASSERT_EQ(r.code, 0);
    const json state = json::parse(r.out.substr(0, r.out.find('\n')));
    EXPECT_EQ(state["level"], level);
    const json saved = json::parse(coins);
    EXPECT_DOUBLE_EQ(state["coins"]["value"].get<double>(), saved["value"].get<double>());
    EXPECT_EQ(state["coins"]["exponent"], saved["exponent"]);
}

TEST(FirstHourTest, AKillInTheMiddleOfALevelLosesNothingWrittenAtOnce) {
    testsupport::TempDir data;
    const pid_t child = StartLongRun(data.Str());
    ASSERT_GE(child, 0);
    // Upgrades are written at once too.
    const int level = WaitForSecondLevel(data.Str());
    std::string damage;
    if (ChildRun r = Vornik("store get DamageLevel1 --data " + data.Str()); r.code == 0) damage = r.out;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before the kill";
    ASSERT_GE(level, 2);

    ChildRun list = Vornik("store list --data " + data.Str());
    ASSERT_EQ(list.code, 0) << "the store is readable after the kill";
    EXPECT_NE(list.out.find("LEVEL1"), std::string::npos) << list.out;
    EXPECT_GE(std::stoi(StoreGet(data.Str(), "LEVEL1")), level);
    if (!damage.empty()) {
        EXPECT_GE(std::stoi(StoreGet(data.Str(), "DamageLevel1")), std::stoi(damage));
    }
    // And the game starts on it.
    EXPECT_EQ(Vornik("--headless --frames 5 --data " + data.Str()).code, 0);
}

TEST(FirstHourTest, ASignalQuitsCleanlyAndASecondGameCannotShareTheSave) {
    testsupport::TempDir data;
    const pid_t child = StartLongRun(data.Str());
    ASSERT_GE(child, 0);
    ASSERT_GE(WaitForSecondLevel(data.Str()), 2);
    // Between the saves of a level's prizes the coins are written only when the game goes to the
    // background or quits. The bot is past its second level within a poll or two, so it may have
    // collected prizes already: what is on disk now is at best the balance of the last prize.
    const ChildRun before = Vornik("store get COINS1 --data " + data.Str());

    // Two games on one save would write over each other's progress: the second is turned away,
    // while the store tool can still read it.
    EXPECT_EQ(Vornik("--headless --frames 5 --data " + data.Str()).code, 1);
    EXPECT_EQ(Vornik("store list --data " + data.Str()).code, 0);

    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "a terminate signal ends the run through its quit, not abruptly";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const ChildRun after = Vornik("store get COINS1 --data " + data.Str());
    EXPECT_EQ(after.code, 0) << "quitting saved the coins";
    if (before.code == 0) {
        EXPECT_NE(after.out, before.out) << "the coins earned since the last prize were saved";
    }
    EXPECT_EQ(Vornik("--headless --frames 5 --data " + data.Str()).code, 0) << "the folder is free again";
}

TEST(FirstHourTest, PastLevelFiftyTheBotMergesPlaysChallengesAndCollectsDailies) {
    testsupport::TempDir data;
    for (const char* set : {"LEVEL1 50", "MAPLEVEL1 4", "DamageLevel1 150", "LifeLevel1 150"})
        ASSERT_EQ(Vornik(std::string("store set ") + set + " --int --data " + data.Str()).code, 0);
    ASSERT_EQ(Vornik("--headless --autoplay --seed 3 --seconds 240 --data " + data.Str()).code, 0);

    // The start layout holds nothing above the second piece of a family: a third one was merged.
    const json board = json::parse(StoreGet(data.Str(), "MERGEGRID_Main1"));
    bool merged = false;
    for (const json& i : board["Items"]) {
        const std::string guid = i["item"]["guid"];
        merged |=
            guid.size() > 2 && (guid.substr(guid.size() - 2) == "-3" || guid.substr(guid.size() - 2) == "-4");
    }
    EXPECT_TRUE(merged) << board.dump();
    EXPECT_GE(std::stoi(StoreGet(data.Str(), "LevelButcher1")), 2) << "a challenge won";
    EXPECT_NE(StoreGet(data.Str(), "DAILIES1").find("\"done\":true"), std::string::npos)
        << "a daily collected";
}

TEST(FirstHourTest, AtLevelEightyFiveTheBotBuysTheDealsOpenToItAndTheLaterSlotsWait) {
    testsupport::TempDir data;
    for (const char* set : {"LEVEL1 85", "MAPLEVEL1 6", "DamageLevel1 200", "LifeLevel1 200", "Gems1 3000"})
        ASSERT_EQ(Vornik(std::string("store set ") + set + " --int --data " + data.Str()).code, 0);
    ASSERT_EQ(Vornik("--headless --autoplay --seed 6 --seconds 150 --data " + data.Str()).code, 0);

    const json deals = json::parse(StoreGet(data.Str(), "DAILY_DEALS1"));
    ASSERT_EQ(deals.size(), 20u) << deals.dump();
    // The slots of levels 40 and 80 were drawn at the player's level and bought; the one of level
    // 120 (and every later one) waits, undrawn.
    for (int slot : {3, 4}) {
        EXPECT_TRUE(deals[slot]["savedBought"].get<bool>()) << slot << ": " << deals.dump();
        EXPECT_GE(deals[slot]["savedLevel"].get<int>(), 85) << slot;
    }
    for (size_t slot = 5; slot < deals.size(); ++slot) {
        EXPECT_EQ(deals[slot]["savedIndex"], -1) << slot;
        EXPECT_FALSE(deals[slot]["savedBought"].get<bool>()) << slot;
    }
}

// A screen the bot has no name for: the shipped content with the rare-tier pop-up's button renamed,
// so nothing the bot knows closes it when level 10 opens the tier. Only the back key does; without
// it the bot's every press lands on the pop-up and it plays on upgrades alone, never a tab again.
TEST(FirstHourTest, AScreenTheBotDoesNotKnowIsAnsweredWithTheBackKeyAndTheTabsGoOn) {
    namespace fs = std::filesystem;
    testsupport::TempDir dir;
    const fs::path content = fs::path(dir.Str()) / "content";
    fs::copy(VORNIK_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
    const fs::path popup = content / "PopUps" / "TierRare.json";
    std::string text = Slurp(popup.string());
    const std::string from = "\"name\": \"bClose\"";
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, from.size(), "\"name\": \"bOk\"");
    std::ofstream(popup, std::ios::binary) << text;

    const std::string report = dir.Str() + "/report.json";
    ASSERT_EQ(Vornik("--headless --autoplay --seed 3 --seconds 420 --content " + content.string() +
                     " --data " + dir.Str() + "/data --report " + report)
                  .code,
              0);
    const json r = json::parse(Slurp(report));
    bool rare = false;
    for (const json& u : r["unlocks"]) rare |= u["what"] == "tier:Rare";
    ASSERT_TRUE(rare) << "the run did not reach the tier's pop-up";
    const json& uses = r["end"]["uses"];
    EXPECT_GE(uses.value("summonWeapon", 0) + uses.value("summonAlly", 0), 1) << uses.dump();
    EXPECT_GE(uses.value("shop", 0), 1) << uses.dump();
}

TEST(FirstHourTest, AutoplayWithASeedWritesTheSameReportTwice) {
    testsupport::TempDir dir;
    std::string reports[2], plots[2];
    for (int run = 0; run < 2; ++run) {
        const std::string data = dir.Str() + "/data" + std::to_string(run);
        const std::string report = dir.Str() + "/report" + std::to_string(run) + ".json";
        ASSERT_EQ(
            Vornik("--headless --autoplay --seed 9 --seconds 50 --data " + data + " --report " + report).code,
            0);
        reports[run] = Slurp(report);
        plots[run] = Slurp(dir.Str() + "/report" + std::to_string(run) + ".svg");
    }
    EXPECT_EQ(reports[0], reports[1]);
    EXPECT_EQ(plots[0], plots[1]);
    const json report = json::parse(reports[0]);
    ASSERT_GE(report["levels"].size(), 3u) << reports[0];
    // One row per level reached, in order, with the figures the curve is drawn from.
    for (size_t i = 1; i < report["levels"].size(); ++i) {
        const json& row = report["levels"][i];
        EXPECT_EQ(row["level"], report["levels"][i - 1]["level"].get<int>() + 1);
        EXPECT_GT(row["gameTime"].get<double>(), report["levels"][i - 1]["gameTime"].get<double>());
        EXPECT_TRUE(row["upgrades"].contains("Damage"));
        EXPECT_TRUE(row.contains("deaths") && row.contains("coins"));
    }
    EXPECT_NE(plots[0].find("<svg"), std::string::npos);
    EXPECT_NE(plots[0].find("<polyline"), std::string::npos);
}

TEST(FirstHourTest, ADrivenAutoplaySessionWritesItsReportWhenItEnds) {
    testsupport::TempDir dir;
    const std::string report = dir.Str() + "/driven.json";
    // Ended by the quit request once, and by the end of input once: both are a session's end.
    for (const std::string quit : {"{\"cmd\":\"quit\"}\n", ""}) {
        std::remove(report.c_str());
        ChildRun r = Vornik("--driver --autoplay --seed 5 --data " + dir.Str() + "/data --report " + report,
                            "{\"cmd\":\"advance\",\"seconds\":40}\n" + quit);
        ASSERT_EQ(r.code, 0) << r.out;
        const std::string text = Slurp(report);
        ASSERT_FALSE(text.empty()) << "quit request: " << !quit.empty();
        const json parsed = json::parse(text);
        EXPECT_GE(parsed["levels"].size(), 1u);
        EXPECT_GT(parsed["end"]["gameTime"].get<double>(), 30.0);
    }
}

TEST(FirstHourTest, AReportThatCannotBeWrittenIsABadArgument) {
    testsupport::TempDir dir;
    EXPECT_EQ(Vornik("--headless --autoplay --frames 5 --data " + dir.Str() + " --report " + dir.Str() +
                     "/no/such/dir/r.json")
                  .code,
              2);
    EXPECT_EQ(Vornik("--headless --frames 5 --data " + dir.Str() + " --report " + dir.Str() + "/r.json").code,
              2)
        << "--report without --autoplay";
}

struct RegionColours {
    double notClear = 0;  // share of pixels that are not the clear colour
    double bright = 0;    // share of light pixels: text and icons
};

RegionColours Colours(const engine::Image& image, int y0, int y1) {
    // The display's clear colour, (0.11, 0.12, 0.16); the HUD's bars are dark too, a few steps off it.
    constexpr int kClear[3] = {28, 31, 41};
    constexpr int kTolerance = 4;
    long notClear = 0, bright = 0, total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < image.width; ++x, ++total) {
            const uint32_t p = image.At(x, y);
            const int r = engine::Image::Red(p), g = engine::Image::Green(p), b = engine::Image::Blue(p);
            notClear +=
                std::abs(r - kClear[0]) + std::abs(g - kClear[1]) + std::abs(b - kClear[2]) > kTolerance;
            bright += r + g + b > 500;
        }
    return {static_cast<double>(notClear) / total, static_cast<double>(bright) / total};
}

TEST(FirstHourTest, AWindowedAutoplayRunShowsTheHud) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display (scripts/test.sh starts a virtual one)";
    testsupport::TempDir dir;
    const std::string png = dir.Str() + "/window.png";
    ASSERT_EQ(Vornik("--autoplay --frames 120 --seed 3 --data " + dir.Str() + " --screenshot " + png).code,
              0);
    engine::Image image;
    std::string error;
    ASSERT_TRUE(engine::LoadPngPixels(png, image, &error)) << error;
    ASSERT_EQ(image.height, 1344);
    // The HUD's top bar (the first 180 pixels) and its tab bar (the last 115) cover the clear colour,
    // with their texts and icons on them.
    for (auto [y0, y1] : {std::pair{0, 180}, std::pair{image.height - 115, image.height}}) {
        const RegionColours c = Colours(image, y0, y1);
        EXPECT_GT(c.notClear, 0.9) << "rows " << y0 << ".." << y1;
        EXPECT_GT(c.bright, 0.01) << "rows " << y0 << ".." << y1;
    }
}

}  // namespace
