/*
 * Checks the balance report of an automatic play session: the SVG plot, the figures per time
 * window and the two files on disk. The first two tests feed hand-made snapshots straight to the
 * report functions, so no game has to run; the last one gives the writer a bot that has played
 * nothing and reads the files back. A snapshot carries running totals since the start of the run,
 * and a level's snapshot marks the moment that level was reached, so the expected figures are
 * mostly differences between two entries.
 */
#include "app/Autoplay.h"

#include "engine/core/World.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Snapshot = vornikapp::Autoplay::Snapshot;

// Only level and time are set; a test fills in whatever else it needs on the returned copy.
Snapshot At(int level, double gameTime) {
    Snapshot s;
    s.level = level;
    s.gameTime = gameTime;
    return s;
}

// Reads the x,y pairs back from the first polyline. The number pattern knows no minus sign, so
// "-5,3" would be read as 5,3. Without a polyline the expectation fails and the list comes back
// empty, which the caller's size assertion stops before it indexes.
std::vector<std::pair<double, double>> PolylinePoints(const std::string& svg) {
    std::smatch m;
    EXPECT_TRUE(std::regex_search(svg, m, std::regex("<polyline[^>]*points=\"([^\"]*)\"")));
    std::vector<std::pair<double, double>> points;
    // Both the text and the pattern need names of their own: the regex iterator keeps references
    // to them, and temporaries would be gone before the loop ends.
    const std::string text = m.size() > 1 ? m[1].str() : std::string();
    const std::regex point("([0-9.]+),([0-9.]+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), point); it != std::sregex_iterator(); ++it)
        points.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
    return points;
}

TEST(AutoplayReportTest, ThePlotIsAStaircaseToTheEndOfTheRunWithATickPerDeath) {
    // Level 1 from 0 s, level 2 from 60 s, level 3 from 120 s, end at 300 s. That makes six points
    // at x for 0, 60, 60, 120, 120 and 300 s.
    const std::string svg =
        vornikapp::BalancePlotSvg({At(1, 0), At(2, 60), At(3, 120)}, At(3, 300), {30.0, 90.0, 250.0});
    const auto points = PolylinePoints(svg);
    // Each level holds until the next: a horizontal then a vertical segment per new level, and the
    // last level held to the end of the run.
    ASSERT_EQ(points.size(), 6u) << svg;
    for (size_t i = 1; i < points.size(); ++i) {
        EXPECT_GE(points[i].first, points[i - 1].first) << i;    // time only goes on
        EXPECT_LE(points[i].second, points[i - 1].second) << i;  // levels only rise (y grows downward)
        // Each segment is flat or upright. A slope would show a level reached gradually.
        EXPECT_TRUE(points[i].first == points[i - 1].first || points[i].second == points[i - 1].second) << i;
    }
    EXPECT_DOUBLE_EQ(points[1].first, points[2].first);  // level 2 at the same x as level 1 ends
    EXPECT_GT(points.back().first, points[4].first);     // held from 120 s to 300 s
    size_t ticks = 0;
    // Ticks are recognised by their stroke colour alone, so this count holds only while nothing
    // else in the plot is drawn in #d22.
    for (size_t at = svg.find("stroke=\"#d22\""); at != std::string::npos;
         at = svg.find("stroke=\"#d22\"", at + 1))
        ++ticks;
    EXPECT_EQ(ticks, 3u);
}

TEST(AutoplayReportTest, WindowsCountWhatHappenedInsideThem) {
    // Two ten-minute windows: the cumulative figures of the samples become each window's own.
    auto sample = [](double t, double gemsEarned, double gemsSpent, int summons, double belowFull,
                     int level) {
        Snapshot s = At(level, t);
        s.flows["gems"] = {gemsEarned, gemsSpent};
        s.uses["summonWeapon"] = summons;
        s.energyBelowFull = belowFull;
        s.gems = static_cast<int>(gemsEarned - gemsSpent);
        return s;
    };
    // Window edges fall on samples: the first window is the 600 s sample less the 0 s one, the
    // second the 1200 s sample less the 600 s one. Gems earned are thus 120, then 200 - 120 = 80.
    const std::vector<Snapshot> samples = {sample(0, 0, 0, 0, 0, 1), sample(300, 50, 0, 0, 100, 5),
                                           sample(600, 120, 90, 3, 300, 9),
                                           sample(1200, 200, 90, 3, 900, 12)};
    // Level 2 lasts from 100 to 160 s, less the 40 s challenge: 20 s. The challenge time is a
    // running total too, so level 4 repeats the 40 and level 3 loses nothing.
    std::vector<Snapshot> levels = {At(1, 0), At(2, 100), At(3, 160), At(4, 700)};
    levels[2].challengeTime = 40;  // a challenge played from level 2 is not level 2's own time
    levels[3].challengeTime = 40;
    const std::vector<vornikapp::Autoplay::Unlock> unlocks = {{"tab:TabShop", 250, 15},
                                                              {"tier:Rare", 650, 10}};
    // The run ends at 1250 s, so the 50 s after the second window get no entry. The death at 120 s
    // belongs to the first window, those at 610 and 615 s to the second.
    const nlohmann::json w =
        vornikapp::ReportWindows(samples, levels, {120.0, 610.0, 615.0}, unlocks, 1250, 600);
    ASSERT_EQ(w.size(), 2u) << "only whole windows";
    EXPECT_EQ(w[0]["currencies"]["gems"]["earned"], 120);
    EXPECT_EQ(w[0]["currencies"]["gems"]["spent"], 90);
    EXPECT_EQ(w[0]["currencies"]["gems"]["held"], 30);
    EXPECT_EQ(w[1]["currencies"]["gems"]["earned"], 80);
    EXPECT_EQ(w[0]["uses"]["summonWeapon"], 3);
    EXPECT_EQ(w[1]["uses"]["summonWeapon"], 0) << "a system unused in a window shows as 0";
    EXPECT_EQ(w[0]["losses"], 1);
    EXPECT_EQ(w[1]["losses"], 2);
    // 300 s below full out of a 600 s window.
    EXPECT_DOUBLE_EQ(w[0]["energyBelowFullShare"].get<double>(), 0.5);
    EXPECT_EQ(w[0]["unlocks"], nlohmann::json::array({"tab:TabShop"}));
    EXPECT_EQ(w[1]["unlocks"], nlohmann::json::array({"tier:Rare"}));
    // Levels 1 and 2 finished in the first window (100 s and 20 s on their own maps), level 3 in the second.
    EXPECT_EQ(w[0]["levelsWon"], 2);
    EXPECT_DOUBLE_EQ(w[0]["levelSecondsMax"].get<double>(), 100);
    EXPECT_EQ(w[1]["levelsWon"], 1);
    // Four levels reached give three times, because the last one was not finished. Index 1 is
    // level 2.
    const std::vector<vornikapp::LevelTime> times = vornikapp::LevelTimes(levels);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_DOUBLE_EQ(times[1].seconds, 20);
    EXPECT_DOUBLE_EQ(times[1].challengeSeconds, 40);
}

TEST(AutoplayReportTest, TheReportAndItsPlotAreWrittenSideBySide) {
    testsupport::TempDir dir;
    engine::World world;
    const vornikapp::Autoplay bot(world);
    // ".json" is replaced by ".svg" and a name without extension gets it appended. Replacing the
    // extension of "curve.svg" would give the report's own path, hence the doubled ending.
    const struct {
        std::string report, plot;
    } cases[] = {
        {"r.json", "r.svg"},
        {"report", "report.svg"},
        {"curve.svg", "curve.svg.svg"},  // never written over the report itself
    };
    for (const auto& c : cases) {
        std::string error;
        ASSERT_TRUE(vornikapp::WriteBalanceReport(bot, (dir.Path() / c.report).string(), error)) << error;
        std::ifstream in(dir.Path() / c.report);
        // With exceptions off, broken text parses to a discarded value, which is no object, so the
        // assertion below reports the file by name.
        const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(report.is_object()) << c.report;
        EXPECT_TRUE(report["levels"].is_array() && report.contains("end") && report.contains("deathTimes"));
        EXPECT_TRUE(fs::exists(dir.Path() / c.plot)) << c.plot;
    }
    std::string error;
    // The folder "missing" does not exist, so the write has to fail, and the error must carry the
    // whole path.
    const std::string bad = (dir.Path() / "missing" / "r.json").string();
    EXPECT_FALSE(vornikapp::WriteBalanceReport(bot, bad, error));
    EXPECT_NE(error.find(bad), std::string::npos) << error;
}

}  // namespace
