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

Snapshot At(int level, double gameTime) {
    Snapshot s;
    s.level = level;
    s.gameTime = gameTime;
    return s;
}

std::vector<std::pair<double, double>> PolylinePoints(const std::string& svg) {
    std::smatch m;
    EXPECT_TRUE(std::regex_search(svg, m, std::regex("<polyline[^>]*points=\"([^\"]*)\"")));
    std::vector<std::pair<double, double>> points;
    const std::string text = m.size() > 1 ? m[1].str() : std::string();
    const std::regex point("([0-9.]+),([0-9.]+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), point); it != std::sregex_iterator(); ++it)
        points.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
    return points;
}

TEST(AutoplayReportTest, ThePlotIsAStaircaseToTheEndOfTheRunWithATickPerDeath) {
    const std::string svg =
        vornikapp::BalancePlotSvg({At(1, 0), At(2, 60), At(3, 120)}, At(3, 300), {30.0, 90.0, 250.0});
    const auto points = PolylinePoints(svg);
    // Each level holds until the next: a horizontal then a vertical segment per new level, and the
    // last level held to the end of the run.
    ASSERT_EQ(points.size(), 6u) << svg;
    for (size_t i = 1; i < points.size(); ++i) {
        EXPECT_GE(points[i].first, points[i - 1].first) << i;    // time only goes on
        EXPECT_LE(points[i].second, points[i - 1].second) << i;  // levels only rise (y grows downward)
        EXPECT_TRUE(points[i].first == points[i - 1].first || points[i].second == points[i - 1].second) << i;
    }
    EXPECT_DOUBLE_EQ(points[1].first, points[2].first);  // level 2 at the same x as level 1 ends
    EXPECT_GT(points.back().first, points[4].first);     // held from 120 s to 300 s
    size_t ticks = 0;
    for (size_t at = svg.find("stroke=\"#d22\""); at != std::string::npos;
         at = svg.find("stroke=\"#d22\"", at + 1))
        ++ticks;
    EXPECT_EQ(ticks, 3u);
}

TEST(AutoplayReportTest, TheReportAndItsPlotAreWrittenSideBySide) {
    testsupport::TempDir dir;
    engine::World world;
    const vornikapp::Autoplay bot(world);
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
        const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(report.is_object()) << c.report;
        EXPECT_TRUE(report["levels"].is_array() && report.contains("end") && report.contains("deathTimes"));
        EXPECT_TRUE(fs::exists(dir.Path() / c.plot)) << c.plot;
    }
    std::string error;
    const std::string bad = (dir.Path() / "missing" / "r.json").string();
    EXPECT_FALSE(vornikapp::WriteBalanceReport(bot, bad, error));
    EXPECT_NE(error.find(bad), std::string::npos) << error;
}

}  // namespace
