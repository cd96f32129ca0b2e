/*
 * Turns a finished bot run into two files, a JSON report and an SVG plot. Snapshots carry running
 * totals, so the figures for a level or a time window are differences between two of them:
 * LevelTimes subtracts neighbouring level rows, while ReportWindows and the use panel subtract the
 * samples in force at the two ends of a window. WriteBalanceReport collects both kinds of figures,
 * writes the JSON, then hands the same data to BalancePlotSvg, which draws the level curve and,
 * when there are samples, the panels below it. No state is kept between calls, but rows and
 * samples must come in ascending game time.
 */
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

// Rounds to a multiple of `unit`, which must be 1 or a fraction with a whole reciprocal, such as
// 0.01.
double Round(double v, double unit) {
    // Dividing by the whole number 100 gives the double nearest to the decimal, so the JSON prints
    // 0.07; multiplying by 0.01 can leave a tail of stray digits.
    const double perUnit = std::round(1 / unit);
    return std::round(v * perUnit) / perUnit;
}

// The amount is value * 10^exponent, so its log10 is log10(value) + exponent: 2.5 with exponent 6
// gives 6.398. No coins give 0, because the log of zero is minus infinity, which JSON cannot hold.
double CoinsLog10(const Autoplay::Snapshot& s) {
    return s.coinsValue > 0 ? std::log10(s.coinsValue) + static_cast<double>(s.coinsExponent) : 0.0;
}

// Coins run to huge numbers: flows are kept as their log10 (0 for none).
double FlowLog10(double v) {
    // Amounts below 1, negative ones included, also give 0, so a result is never negative.
    return v >= 1 ? Round(std::log10(v), 0.001) : 0.0;
}

// One snapshot as a JSON object, used for the level rows and for the end state.
json SnapshotJson(const Autoplay::Snapshot& s) {
    // Created as an object explicitly: a default json value is null, so an empty map would
    // otherwise be written as null instead of {}.
    json upgrades = json::object();
    for (const auto& [title, level] : s.upgrades) upgrades[title] = level;
    json uses = json::object();
    for (const auto& [system, n] : s.uses) uses[system] = n;
    // Since the start; coins as their log10.
    json flows = json::object();
    for (const auto& [name, f] : s.flows) {
        // Coins alone go through the logarithm; the other currencies are small enough to be
        // written as whole numbers.
        const bool coins = name == "coins";
        flows[name] = {{"earned", coins ? FlowLog10(f.earned) : Round(f.earned, 1)},
                       {"spent", coins ? FlowLog10(f.spent) : Round(f.spent, 1)}};
    }
    return {{"level", s.level},
            {"mapLevel", s.mapLevel},
            {"gameTime", Round(s.gameTime, 0.01)},
            {"realTime", Round(s.realTime, 0.01)},
            {"coins", {{"value", s.coinsValue}, {"exponent", s.coinsExponent}}},
            {"coinsLog10", Round(CoinsLog10(s), 0.001)},
            {"gems", s.gems},
            {"disks", s.disks},
            {"energy", s.energy},
            {"missionIndex", s.missionIndex},
            {"deaths", s.deaths},
            {"loopWins", s.loopWins},
            {"weapon", s.weapon},
            {"team", s.team},
            {"upgrades", std::move(upgrades)},
            {"uses", std::move(uses)},
            {"flows", std::move(flows)}};
}

// A currency without an entry counts as zero earned and spent, so callers can subtract two
// snapshots even when the earlier one is an empty row.
Autoplay::Flow FlowOf(const Autoplay::Snapshot& s, const std::string& name) {
    auto it = s.flows.find(name);
    return it == s.flows.end() ? Autoplay::Flow{} : it->second;
}

// Zero for a system not used yet, for the same subtraction as in FlowOf.
int UsesOf(const Autoplay::Snapshot& s, const std::string& system) {
    auto it = s.uses.find(system);
    return it == s.uses.end() ? 0 : it->second;
}

// Takes its own copy because it sorts. An even count gives the mean of the two middle values: 10,
// 20, 40 and 100 give 30. The empty case must leave first, since n / 2 - 1 would wrap around.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The last sample taken at or before `t`; the start (an empty row) when there is none.
Autoplay::Snapshot SampleAt(const std::vector<Autoplay::Snapshot>& samples, double t) {
    Autoplay::Snapshot found;
    for (const auto& s : samples) {
        // Stopping at the first later sample relies on the ascending order. With samples at 0, 590
        // and 610 s, a `t` of 600 gives the one at 590.
        if (s.gameTime > t) break;
        found = s;
    }
    return found;
}

// These names are the keys of Snapshot::flows and of the report's "currencies" object.
// ReportWindows picks the held amount by name and takes any name other than the first three as
// energy, so a new currency needs its own case there.
const char* const kCurrencies[] = {"coins", "gems", "disks", "energy"};

// Fixed notation with one decimal: a tenth of a pixel is fine enough for the plot, and large
// values do not switch to exponent form.
std::string Num(double v) {
    std::ostringstream o;
    o.precision(1);
    o << std::fixed << v;
    return o.str();
}

bool WriteText(const std::string& path, const std::string& text, std::string& error) {
    // Binary mode keeps the line ends as "\n" on every platform; an existing file is replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << text;
    // Tested again after the write, so a failed open, which skipped the write, and a failed
    // insertion share one message. `error` is left untouched on success.
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

namespace {

// The margins leave a plot area of 900 - 70 - 30 = 800 by 520 - 40 - 60 = 420 pixels.
constexpr double kW = 900, kH = 520, kLeft = 70, kRight = 30, kTop = 40, kBottom = 60;
// The currency panel and one row of the system-use panel, in pixels.
constexpr double kCurrencyPanel = 260, kUseRow = 18, kPanelGap = 50;
// Colours of the held currencies: gems, disks, energy.
const char* const kHeldColours[] = {"#7b4dff", "#e08a00", "#1aa260"};

// Each system name found in any sample, once and sorted, so the rows of the use panel keep the
// same order whichever system was used first.
std::vector<std::string> SystemsOf(const std::vector<Autoplay::Snapshot>& samples) {
    std::vector<std::string> systems;
    for (const auto& s : samples)
        for (const auto& [system, n] : s.uses)
            if (std::find(systems.begin(), systems.end(), system) == systems.end()) systems.push_back(system);
    std::sort(systems.begin(), systems.end());
    return systems;
}

// Must agree with the layout in CurrencyAndUsePanels, or the last rows are cut off. Five systems
// give 520 + 260 + 50 + 5 * 18 + 50 = 970, the last 50 being the bottom margin.
double PlotHeight(const std::vector<Autoplay::Snapshot>& samples, double endTime) {
    (void)endTime;
    if (samples.empty()) return kH;
    return kH + kCurrencyPanel + kPanelGap + kUseRow * static_cast<double>(SystemsOf(samples).size()) +
           kPanelGap;
}

// Below the level curve: the gems, disks and energy held against the same time axis, then one row
// per system with a cell per ten minutes, darker for more uses (white: unused in that window).
template <typename XFn>
void CurrencyAndUsePanels(std::ostringstream& s, const std::vector<Autoplay::Snapshot>& samples,
                          double endTime, XFn X, double top) {
    // The frame is 30 pixels shorter than the space reserved for the panel.
    const double y0 = top, y1 = top + kCurrencyPanel - 30;
    // The three currencies share one scale. Starting at 100 keeps the division in Y valid when
    // nothing was ever held.
    double maxHeld = 100;
    for (const auto& r : samples)
        maxHeld = std::max({maxHeld, double(r.gems), double(r.disks), double(r.energy)});
    // SVG's y axis points down, so 0 lands on the bottom edge y1 and maxHeld on the top edge y0.
    auto Y = [&](double v) { return y1 - (y1 - y0) * (v / maxHeld); };
    s << "<text x=\"" << kLeft << "\" y=\"" << y0 - 8
      << "\" font-size=\"15\">Held: gems (violet), disks (orange), energy (green)</text>\n";
    s << "<rect x=\"" << kLeft << "\" y=\"" << y0 << "\" width=\"" << kW - kLeft - kRight << "\" height=\""
      << y1 - y0 << "\" fill=\"none\" stroke=\"#888\"/>\n";
    for (int k = 0; k <= 4; ++k) {
        const double v = maxHeld * k / 4;
        s << "<text x=\"" << kLeft - 8 << "\" y=\"" << Num(Y(v) + 4) << "\" text-anchor=\"end\">" << Num(v)
          << "</text>\n";
    }
    // `c` picks both the colour and the currency below, so kHeldColours and that choice must keep
    // the same order.
    for (int c = 0; c < 3; ++c) {
        s << "<polyline fill=\"none\" stroke=\"" << kHeldColours[c] << "\" stroke-width=\"1.5\" points=\"";
        // A point a minute is finer than the panel's pixels over hours, and keeps the file small.
        double drawn = -kHeldPointSeconds;
        // `drawn` starts one step below zero so that a sample at time 0 is drawn. The last sample
        // is drawn however close it is to the one before, which is told by its address, so `r`
        // must stay a reference.
        for (const auto& r : samples) {
            if (r.gameTime < drawn + kHeldPointSeconds && &r != &samples.back()) continue;
            drawn = r.gameTime;
            const double v = c == 0 ? r.gems : c == 1 ? r.disks : r.energy;
            s << Num(X(r.gameTime)) << ',' << Num(Y(v)) << ' ';
        }
        s << "\"/>\n";
    }
    const std::vector<std::string> systems = SystemsOf(samples);
    const double u0 = top + kCurrencyPanel + kPanelGap;
    s << "<text x=\"" << kLeft << "\" y=\"" << u0 - 8
      << "\" font-size=\"15\">Systems used per 10 minutes (darker: more uses; white: none)</text>\n";
    for (size_t row = 0; row < systems.size(); ++row) {
        const double y = u0 + kUseRow * static_cast<double>(row);
        s << "<text x=\"" << kLeft - 6 << "\" y=\"" << Num(y + kUseRow - 5)
          << "\" text-anchor=\"end\" font-size=\"10\">" << systems[row] << "</text>\n";
        // The last window is cut at endTime and gets a narrower cell, so use in an unfinished
        // window still shows here, while ReportWindows leaves such a window out.
        for (double t0 = 0; t0 < endTime; t0 += kReportWindowSeconds) {
            const double t1 = std::min(endTime, t0 + kReportWindowSeconds);
            const int n =
                UsesOf(SampleAt(samples, t1), systems[row]) - UsesOf(SampleAt(samples, t0), systems[row]);
            // The logarithm keeps a single use visible beside heavy use: 1 use gives a shade of
            // about 0.36, 9 give 0.625, and 99 or more give the full 1.
            const double shade = n <= 0 ? 0 : std::min(1.0, 0.25 + 0.75 * std::log10(1.0 + n) / 2);
            // The value for red and green, with blue held at 255: no use gives 255 (white), 9 uses
            // give 130 and the full shade gives 55.
            const int g = static_cast<int>(std::lround(255 - 200 * shade));
            s << "<rect x=\"" << Num(X(t0)) << "\" y=\"" << Num(y) << "\" width=\"" << Num(X(t1) - X(t0))
              << "\" height=\"" << kUseRow - 2 << "\" fill=\"rgb(" << g << ',' << g
              << ",255)\" stroke=\"#ddd\"/>\n";
        }
    }
}

}  // namespace

std::string BalancePlotSvg(const std::vector<Autoplay::Snapshot>& rows, const Autoplay::Snapshot& last,
                           const std::vector<double>& deathTimes,
                           const std::vector<Autoplay::Snapshot>& samples) {
    // At least one second, since X divides by it; maxLevel is kept at 1 or more for the same
    // reason in Y.
    const double endTime = std::max({last.gameTime, rows.empty() ? 0.0 : rows.back().gameTime, 1.0});
    int maxLevel = std::max(last.level, 1);
    for (const auto& r : rows) maxLevel = std::max(maxLevel, r.level);
    const double minutes = endTime / 60.0;
    // Time 0 maps to x = 70 and endTime to x = 870. The lower panels receive this same function,
    // which keeps their time axis in line with the curve.
    auto X = [&](double seconds) { return kLeft + (kW - kLeft - kRight) * (seconds / endTime); };
    // Level 0 maps to y = 460, the bottom of the frame, and maxLevel to y = 40.
    auto Y = [&](double level) { return kH - kBottom - (kH - kTop - kBottom) * (level / maxLevel); };

    std::ostringstream s;
    // The panels below the curve make the picture taller than its first panel.
    const double height = PlotHeight(samples, endTime);
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kW << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << kW << ' ' << height
      << "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n";
    s << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    s << "<text x=\"" << kLeft
      << "\" y=\"24\" font-size=\"15\">Level reached against game time (autoplay); red: deaths</text>\n";
    // Grid and axes.
    const int levelStep = std::max(1, maxLevel / 10);
    // The step is a whole-number division, at least 1: 57 levels give a line every 5, while 19
    // still give a line at each level.
    for (int l = 0; l <= maxLevel; l += levelStep)
        s << "<line x1=\"" << kLeft << "\" x2=\"" << kW - kRight << "\" y1=\"" << Num(Y(l)) << "\" y2=\""
          << Num(Y(l)) << "\" stroke=\"#e4e4e4\"/><text x=\"" << kLeft - 8 << "\" y=\"" << Num(Y(l) + 4)
          << "\" text-anchor=\"end\">" << l << "</text>\n";
    // Keeps the labels apart as runs grow: 4 minutes get a line every half minute, 45 minutes one
    // every 5.
    const double minuteStep = minutes > 60 ? 10 : minutes > 20 ? 5 : minutes > 5 ? 1 : 0.5;
    // The small tolerance keeps the line at the right edge when the division by 60 rounds slightly
    // low.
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
        // The corner of a step: the old level at the new row's time. Level 1 at 0 s and level 2 at
        // 120 s, ending at 300 s, give the points (0, 1), (120, 1), (120, 2), (300, 2).
        if (i > 0) s << Num(X(rows[i].gameTime)) << ',' << Num(Y(lastLevel)) << ' ';
        s << Num(X(rows[i].gameTime)) << ',' << Num(Y(rows[i].level)) << ' ';
        lastLevel = rows[i].level;
    }
    s << Num(X(endTime)) << ',' << Num(Y(lastLevel)) << "\"/>\n";
    if (!samples.empty()) CurrencyAndUsePanels(s, samples, endTime, X, kH);
    s << "</svg>\n";
    return s.str();
}

// Row i closes the level of row i - 1, so n rows give n - 1 entries and the level still being
// played has none.
std::vector<LevelTime> LevelTimes(const std::vector<Autoplay::Snapshot>& levels) {
    std::vector<LevelTime> out;
    for (size_t i = 1; i < levels.size(); ++i) {
        // challengeTime is a running total. Rows at 100 s and 400 s with totals of 20 and 80 give
        // 60 s of challenges and 300 - 60 = 240 s on the level itself.
        const double challenges = levels[i].challengeTime - levels[i - 1].challengeTime;
        out.push_back({levels[i - 1].level, levels[i - 1].gameTime,
                       levels[i].gameTime - levels[i - 1].gameTime - challenges, challenges,
                       levels[i].deaths - levels[i - 1].deaths});
    }
    return out;
}

nlohmann::json ReportWindows(const std::vector<Autoplay::Snapshot>& samples,
                             const std::vector<Autoplay::Snapshot>& levels,
                             const std::vector<double>& deathTimes,
                             const std::vector<Autoplay::Unlock>& unlocks, double endTime,
                             double windowSeconds) {
    json windows = json::array();
    const std::vector<LevelTime> times = LevelTimes(levels);
    // Every system any sample shows, so a window where one went unused shows it as 0.
    std::vector<std::string> systems;
    for (const auto& s : samples)
        for (const auto& [system, n] : s.uses)
            if (std::find(systems.begin(), systems.end(), system) == systems.end()) systems.push_back(system);
    std::sort(systems.begin(), systems.end());
    // windowSeconds must be above zero, as the loop advances by it. An end time of 1500 with
    // windows of 600 lists those from 0 and 600 and drops the last 300 s; the tolerance keeps a
    // final window that rounding would put just past the end.
    for (double t0 = 0; t0 + windowSeconds <= endTime + 1e-6; t0 += windowSeconds) {
        const double t1 = t0 + windowSeconds;
        const Autoplay::Snapshot a = SampleAt(samples, t0), b = SampleAt(samples, t1);
        std::vector<double> seconds;
        // The challenge time is added back to find when the next level was reached. A level counts
        // with its whole length in the window where it ends: one from 500 s to 1300 s adds 800 s
        // to the window from 1200, less any challenge time, and nothing to the earlier ones.
        for (const LevelTime& l : times)
            if (const double end = l.start + l.seconds + l.challengeSeconds; end > t0 && end <= t1)
                seconds.push_back(l.seconds);
        int losses = 0;
        // Each comparison adds 0 or 1. The start belongs to the window and the end does not, so a
        // loss at exactly 600 s counts once, in the second window.
        for (double d : deathTimes) losses += d >= t0 && d < t1;
        json currencies = json::object();
        for (const char* name : kCurrencies) {
            // Flows are subtracted as plain amounts, and the logarithm is taken afterwards,
            // because a difference of logs would be a ratio. Coins earned going from 1e6 to 3e6
            // give 2e6, reported as 6.301.
            const Autoplay::Flow fa = FlowOf(a, name), fb = FlowOf(b, name);
            const double earned = fb.earned - fa.earned, spent = fb.spent - fa.spent;
            const bool coins = std::string(name) == "coins";
            // The comparisons go through std::string to compare text; two char pointers would
            // compare addresses.
            const double held = coins                          ? CoinsLog10(b)
                                : name == std::string("gems")  ? b.gems
                                : name == std::string("disks") ? b.disks
                                                               : b.energy;
            currencies[name] = {{"held", coins ? Round(held, 0.001) : held},
                                {"earned", coins ? FlowLog10(earned) : Round(earned, 1)},
                                {"spent", coins ? FlowLog10(spent) : Round(spent, 1)}};
        }
        json uses = json::object();
        for (const std::string& system : systems) uses[system] = UsesOf(b, system) - UsesOf(a, system);
        json opened = json::array();
        for (const Autoplay::Unlock& u : unlocks)
            if (u.gameTime >= t0 && u.gameTime < t1) opened.push_back(u.what);
        // Level, mission, weapon and team are those at the window's end. A window in which no
        // level ended reports 0 for both level times, and 150 s below full energy in 600 s gives a
        // share of 0.25.
        windows.push_back(
            {{"from", t0},
             {"level", b.level},
             {"levelsWon", static_cast<int>(seconds.size())},
             {"levelSecondsMedian", Round(Median(seconds), 0.1)},
             {"levelSecondsMax",
              Round(seconds.empty() ? 0 : *std::max_element(seconds.begin(), seconds.end()), 0.1)},
             {"losses", losses},
             {"currencies", std::move(currencies)},
             {"energyBelowFullShare", Round((b.energyBelowFull - a.energyBelowFull) / windowSeconds, 0.01)},
             {"missionIndex", b.missionIndex},
             {"weapon", b.weapon},
             {"team", b.team},
             {"uses", std::move(uses)},
             {"unlocks", std::move(opened)}});
    }
    return windows;
}

// The JSON is written first: if that fails there is no plot, and if the plot fails the JSON stays
// on disk. In both cases `error` names the file concerned.
bool WriteBalanceReport(const Autoplay& bot, const std::string& path, std::string& error) {
    json levels = json::array();
    for (const auto& row : bot.levels()) levels.push_back(SnapshotJson(row));
    json deaths = json::array();
    for (double t : bot.deathTimes()) deaths.push_back(Round(t, 0.01));
    json levelTimes = json::array();
    for (const LevelTime& l : LevelTimes(bot.levels()))
        levelTimes.push_back({{"level", l.level},
                              {"start", Round(l.start, 0.01)},
                              {"seconds", Round(l.seconds, 0.01)},
                              {"challengeSeconds", Round(l.challengeSeconds, 0.01)},
                              {"losses", l.losses}});
    json unlocks = json::array();
    for (const Autoplay::Unlock& u : bot.unlocks())
        unlocks.push_back({{"what", u.what}, {"gameTime", Round(u.gameTime, 0.01)}, {"level", u.level}});
    // The windows end at the last snapshot's game time. nlohmann::json sorts object keys by
    // default, so the file lists them alphabetically and not in this order.
    const json report = {{"levels", std::move(levels)},
                         {"levelTimes", std::move(levelTimes)},
                         {"windows", ReportWindows(bot.samples(), bot.levels(), bot.deathTimes(),
                                                   bot.unlocks(), bot.last().gameTime, kReportWindowSeconds)},
                         {"unlocks", std::move(unlocks)},
                         {"end", SnapshotJson(bot.last())},
                         {"deathTimes", std::move(deaths)},
                         {"actions", bot.actions()}};
    if (!WriteText(path, report.dump(1) + "\n", error)) return false;
    // "run.json" and "run" both give "run.svg", while "run.svg" gives "run.svg.svg".
    std::filesystem::path svg(path);
    // A report named .svg keeps its name: the plot goes beside it instead of over it.
    svg = svg.extension() == ".svg" ? std::filesystem::path(path + ".svg") : svg.replace_extension(".svg");
    return WriteText(svg.string(), BalancePlotSvg(bot.levels(), bot.last(), bot.deathTimes(), bot.samples()),
                     error);
}

}  // namespace vornikapp
