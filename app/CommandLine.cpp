/*
 * Turns the argument words into an Options object and a ParseResult that tells the caller what to
 * do next. ParseCommandLine first scans the leading words for the `store` and `notifications`
 * subcommands, which bypass the option parser and leave the options untouched. Other command lines
 * go to a CLI11 parser that writes straight into the caller's options. The checks CLI11 is not
 * asked to make, such as ranges and options that depend on each other, follow once parsing
 * succeeds. A rejected argument ends in outcome Exit with code 2.
 */
#include "app/CommandLine.h"

#include "engine/core/Log.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <iostream>

namespace vornikapp {
namespace {

// Splits text such as "624x1344" at the first x, here index 3; both sides must be whole numbers
// from 64 to 8192. `w` and `h` are written only on success, so a refused size leaves the caller's
// values alone.
bool ParseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        size_t a = 0, b = 0;
        const int ww = std::stoi(text.substr(0, x), &a);
        const int hh = std::stoi(text.substr(x + 1), &b);
        // stoi stops quietly at a tail, so the lengths it consumed are compared with the lengths
        // of the parts: "624x1344px" gives b = 4, but 6 characters follow the x, and it is
        // refused.
        if (a != x || b != text.size() - x - 1 || ww < 64 || hh < 64 || ww > 8192 || hh > 8192) return false;
        w = ww;
        h = hh;
        return true;
    } catch (...) {
        // stoi throws on a part without a number, as in "624x", and on one too large for an int.
        return false;
    }
}

// A seed is a plain decimal number that fits 64 bits; CLI11 alone would wrap "-1" and cut long
// ones silently.
bool ParseSeed(const std::string& text, uint64_t& seed) {
    // The largest 64-bit value has 20 digits. A 20-digit number above it passes this test, but
    // from_chars then reports it as out of range.
    if (text.empty() || text.size() > 20) return false;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, seed);
    // The end test refuses a tail: for "12a" from_chars succeeds with 12 but leaves p at the a.
    return ec == std::errc() && p == end;
}

// The longest --seconds a run may ask for (about 31,700 years): the frame count stays far inside
// 64 bits.
constexpr double kMaxRunSeconds = 1e12;

}  // namespace

ParseResult ParseCommandLine(int argc, char** argv, Options& o) {
    ParseResult result;
    // `vornik store ...` has its own small grammar; hand it the remaining words untouched.
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "store") {
            // Words on both sides of the subcommand are kept in order: `--data d store list` gives
            // `--data d list`.
            for (int k = 1; k < argc; ++k)
                if (k != i) result.storeArgs.push_back(argv[k]);
            result.outcome = ParseOutcome::StoreTool;
            return result;
        }
        if (std::string(argv[i]) == "notifications") {
            result.outcome = ParseOutcome::NotificationsTool;
            for (int k = 1; k < argc; ++k) {
                const std::string a = argv[k];
                if (k == i) continue;
                if (a == "--data" && k + 1 < argc) {
                    // Takes the folder and steps past it. A --data that is the last word has no
                    // folder and falls to the error below.
                    result.notificationsDataDir = argv[++k];
                } else {
                    std::cerr << "vornik notifications: unexpected argument '" << a
                              << "' (usage: vornik notifications [--data DIR])\n";
                    result.outcome = ParseOutcome::Exit;
                    result.exitCode = 2;
                    return result;
                }
            }
            return result;
        }
        // The first word without a leading "--" that is no subcommand ends the scan, and CLI11
        // judges the whole line.
        if (std::string(argv[i]).rfind("--", 0) != 0) break;
        // Skip option values so a data folder named "store" is not taken for the subcommand.
        const std::string a = argv[i];
        // An option added below that takes a value must be listed here too. The form --data=DIR is
        // a single word and needs no skip.
        if ((a == "--data" || a == "--seed" || a == "--size" || a == "--frames" || a == "--seconds" ||
             a == "--screenshot" || a == "--log-level" || a == "--content" || a == "--report") &&
            i + 1 < argc)
            ++i;
    }

    CLI::App app{"Vornik: an idle zombie fighter"};
    app.set_version_flag("--version", std::string("vornik ") + VORNIK_VERSION);
    std::string size, seconds, seed;
    app.add_option("--data", o.dataDir, "Folder of the save store and logs");
    auto* seedOption = app.add_option(
        "--seed", seed, "Seed of the random source (a headless run with a seed repeats exactly)");
    app.add_option("--size", size, "Screen size in pixels, WxH (default 624x1344)");
    app.add_flag("--headless", o.headless, "No window; fixed time step");
    app.add_flag("--window", o.window, "With --driver: keep the window open");
    app.add_flag("--driver", o.driver, "Read JSON-line requests on standard input");
    app.add_flag("--autoplay", o.autoplay, "A bot plays the game");
    auto* frames = app.add_option("--frames", o.frames, "Run this many frames, then quit");
    auto* secs = app.add_option("--seconds", o.seconds, "Run this many seconds, then quit");
    // Giving both makes parse throw, which ends in exit code 2 below.
    frames->excludes(secs);
    auto* shot = app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame before exiting");
    app.add_flag("--offline", o.offline, "Start without connectivity");
    app.add_option("--log-level", o.logLevel, "trace, debug, info, warn, error or off");
    app.add_flag("--check-content", o.checkContent, "Load every template, report every error, exit");
    app.add_option("--content", o.contentDir, "Folder of the game's content");
    app.add_option("--report", o.report, "Balance report file written by --autoplay");
    app.footer(
        "Without options a window opens and the game plays on the save in the data folder: the mouse is\n"
        "the finger, a level fights by itself, and taps buy upgrades, summons and the rest.\n"
        "\nOther forms:\n"
        "  vornik store (list | get KEY | set KEY VALUE [--int|--float|--string] | delete KEY |\n"
        "               export FILE | import FILE) [--data DIR]\n"
        "                              Read and change the save's raw keys (LEVEL1, Gems1...)\n"
        "  vornik notifications [--data DIR]\n"
        "                              List the reminders the game has scheduled\n"
        "  vornik --check-content [--content DIR]\n"
        "                              Check every content file, report every error, exit (0: none)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        result.outcome = ParseOutcome::Exit;
        return result;
    } catch (const CLI::CallForVersion&) {
        std::cout << "vornik " << VORNIK_VERSION << "\n";
        result.outcome = ParseOutcome::Exit;
        return result;
    } catch (const CLI::ParseError& e) {
        // The help and version exceptions derive from ParseError as well, so their handlers must
        // stay above this one.
        std::string msg = e.what();
        if (auto nl = msg.find('\n'); nl != std::string::npos) msg.resize(nl);
        std::cerr << "vornik: " << msg << " (see --help)\n";
        result.outcome = ParseOutcome::Exit;
        result.exitCode = 2;
        return result;
    }
    // By now CLI11 has written the options, so `o` may hold a refused value; it is fit for use
    // only when the outcome is Run.
    auto fail = [&](const std::string& msg) {
        std::cerr << "vornik: " << msg << " (see --help)\n";
        result.outcome = ParseOutcome::Exit;
        result.exitCode = 2;
        return result;
    };
    if (!size.empty() && !ParseSize(size, o.width, o.height))
        return fail("--size: expected WxH with each side between 64 and 8192, got '" + size + "'");
    // `level` serves the check alone; the options keep the level as text.
    engine::LogLevel level;
    if (!engine::Log::ParseLevel(o.logLevel, level))
        return fail("--log-level: unknown level '" + o.logLevel + "'");
    if (o.frames && *o.frames < 0) return fail("--frames: must not be negative");
    // Negating the range refuses NaN too, since a comparison with NaN is false.
    if (o.seconds && !(*o.seconds >= 0 && *o.seconds <= kMaxRunSeconds))
        return fail("--seconds: expected a number of seconds from 0 to 1e12");
    // count() tells a missing option from an empty value: without --seed, `o.seed` stays unset,
    // which differs from a seed of 0.
    if (seedOption->count() > 0) {
        uint64_t value = 0;
        if (!ParseSeed(seed, value))
            return fail("--seed: expected a whole number from 0 to 18446744073709551615, got '" + seed + "'");
        o.seed = value;
    }
    if (shot->count() > 0 && o.screenshot.empty()) return fail("--screenshot: expected a file name");
    if (!o.report.empty() && !o.autoplay) return fail("--report needs --autoplay");
    return result;
}

}  // namespace vornikapp
