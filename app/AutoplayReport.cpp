#include "app/Autoplay.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vornikapp {

namespace {

using json = nlohmann::json;

json SnapshotJson(const Autoplay::Snapshot& s) {
    json upgrades = json::object();
    for (const auto& [title, level] : s.upgrades) upgrades[title] = level;
    const double log10 =
        s.coinsValue > 0 ? std::log10(s.coinsValue) + static_cast<double>(s.coinsExponent) : 0.0;
    return {{"level", s.level},
            {"mapLevel", s.mapLevel},
            {"gameTime", std::round(s.gameTime * 100) / 100},
            {"realTime", std::round(s.realTime * 100) / 100},
            {"coins", {{"value", s.coinsValue}, {"exponent", s.coinsExponent}}},
            {"coinsLog10", std::round(log10 * 1000) / 1000},
            {"gems", s.gems},
            {"deaths", s.deaths},
            {"loopWins", s.loopWins},
            {"upgrades", std::move(upgrades)}};
}

std::string Num(double v) {
    std::ostringstream o;
    o.precision(1);
    o << std::fixed << v;
    return o.str();
}

bool WriteText(const std::string& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << text;
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

std::string BalancePlotSvg(const std::vector<Autoplay::Snapshot>& rows, const Autoplay::Snapshot& last,
                           const std::vector<double>& deathTimes) {
    constexpr double kW = 900, kH = 520, kLeft = 70, kRight = 30, kTop = 40, kBottom = 60;
    const double endTime = std::max({last.gameTime, rows.empty() ? 0.0 : rows.back().gameTime, 1.0});
    int maxLevel = std::max(last.level, 1);
    for (const auto& r : rows) maxLevel = std::max(maxLevel, r.level);
    const double minutes = endTime / 60.0;
    auto X = [&](double seconds) { return kLeft + (kW - kLeft - kRight) * (seconds / endTime); };
    auto Y = [&](double level) { return kH - kBottom - (kH - kTop - kBottom) * (level / maxLevel); };

    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kW << "\" height=\"" << kH
      << "\" viewBox=\"0 0 " << kW << ' ' << kH
      << "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n";
    s << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    s << "<text x=\"" << kLeft
      << "\" y=\"24\" font-size=\"15\">Level reached against game time (autoplay); red: deaths</text>\n";
    // Grid and axes.
    const int levelStep = std::max(1, maxLevel / 10);
    for (int l = 0; l <= maxLevel; l += levelStep)
        s << "<line x1=\"" << kLeft << "\" x2=\"" << kW - kRight << "\" y1=\"" << Num(Y(l)) << "\" y2=\""
          << Num(Y(l)) << "\" stroke=\"#e4e4e4\"/><text x=\"" << kLeft - 8 << "\" y=\"" << Num(Y(l) + 4)
          << "\" text-anchor=\"end\">" << l << "</text>\n";
    const double minuteStep = minutes > 60 ? 10 : minutes > 20 ? 5 : minutes > 5 ? 1 : 0.5;
    for (double m = 0; m <= minutes + 1e-9; m += minuteStep)
        s << "<line x1=\"" << Num(X(m * 60)) << "\" x2=\"" << Num(X(m * 60)) << "\" y1=\"" << kTop
          << "\" y2=\"" << kH - kBottom << "\" stroke=\"#f0f0f0\"/><text x=\"" << Num(X(m * 60)) << "\" y=\""
          << kH - kBottom + 18 << "\" text-anchor=\"middle\">" << Num(m) << "</text>\n";
    s << "<text x=\"" << (kLeft + kW - kRight) / 2 << "\" y=\"" << kH - 18
      << "\" text-anchor=\"middle\">game time (minutes)</text>\n";
    s << "<text x=\"18\" y=\"" << (kTop + kH - kBottom) / 2 << "\" transform=\"rotate(-90 18 "
      << (kTop + kH - kBottom) / 2 << ")\" text-anchor=\"middle\">level</text>\n";
    s << "<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << kW - kLeft - kRight << "\" height=\""
      << kH - kTop - kBottom << "\" fill=\"none\" stroke=\"#888\"/>\n";
    // Deaths as ticks along the bottom, so a wall shows as a dense red band.
    for (double t : deathTimes)
        s << "<line x1=\"" << Num(X(t)) << "\" x2=\"" << Num(X(t)) << "\" y1=\"" << kH - kBottom - 10
          << "\" y2=\"" << kH - kBottom << "\" stroke=\"#d22\" stroke-width=\"1.5\"/>\n";
    // The level as a staircase: it holds until the next level is reached.
    s << "<polyline fill=\"none\" stroke=\"#1f5fbf\" stroke-width=\"2\" points=\"";
    double lastLevel = rows.empty() ? last.level : rows.front().level;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) s << Num(X(rows[i].gameTime)) << ',' << Num(Y(lastLevel)) << ' ';
        s << Num(X(rows[i].gameTime)) << ',' << Num(Y(rows[i].level)) << ' ';
        lastLevel = rows[i].level;
    }
    s << Num(X(endTime)) << ',' << Num(Y(lastLevel)) << "\"/>\n";
    s << "</svg>\n";
    return s.str();
}

bool WriteBalanceReport(const Autoplay& bot, const std::string& path, std::string& error) {
    json levels = json::array();
    for (const auto& row : bot.levels()) levels.push_back(SnapshotJson(row));
    json deaths = json::array();
    for (double t : bot.deathTimes()) deaths.push_back(std::round(t * 100) / 100);
    const json report = {{"levels", std::move(levels)},
                         {"end", SnapshotJson(bot.last())},
                         {"deathTimes", std::move(deaths)},
                         {"actions", bot.actions()}};
    if (!WriteText(path, report.dump(1) + "\n", error)) return false;
    std::filesystem::path svg(path);
    // A report named .svg keeps its name: the plot goes beside it instead of over it.
    svg = svg.extension() == ".svg" ? std::filesystem::path(path + ".svg") : svg.replace_extension(".svg");
    return WriteText(svg.string(), BalancePlotSvg(bot.levels(), bot.last(), bot.deathTimes()), error);
}

}  // namespace vornikapp
