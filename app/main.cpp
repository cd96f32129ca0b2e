#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/Driver.h"
#include "app/NotificationsTool.h"
#include "app/Program.h"
#include "app/StoreTool.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/BrowserPage.h"
#include "game/framework/RegisterFramework.h"

#include <csignal>
#include <fstream>
#include <iostream>
#include <memory>

namespace {

volatile std::sig_atomic_t gStop = 0;
// The first Ctrl+C or SIGTERM quits through the frame loop, so the game saves; a second one ends
// the process at once, in case the loop is stuck.
void OnSignal(int sig) {
    gStop = 1;
    std::signal(sig, SIG_DFL);
}

int CheckContent(const vornikapp::Options& options) {
    engine::Log::Init(engine::LogLevel::Warn);
    engine::World world;
    world.SetContentRoot(options.contentDir);
    Vornik::RegisterGame(world.registry());
    std::vector<std::string> errors;
    const int count = vornikapp::CheckAllContent(world, errors);
    for (const auto& e : errors) std::cout << e << "\n";
    std::cout << count << " templates checked, " << errors.size() << " errors\n";
    return errors.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // A file-size limit (ulimit -f) then fails the write like a full disk, which the save store
    // reports and retries, instead of killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    vornikapp::Options options;
    const vornikapp::ParseResult parsed = vornikapp::ParseCommandLine(argc, argv, options);
    if (parsed.outcome == vornikapp::ParseOutcome::Exit) return parsed.exitCode;
    if (parsed.outcome == vornikapp::ParseOutcome::StoreTool)
        return vornikapp::RunStoreTool(parsed.storeArgs, std::cout, std::cerr);
    if (parsed.outcome == vornikapp::ParseOutcome::NotificationsTool)
        return vornikapp::ListNotifications(parsed.notificationsDataDir, std::cout, std::cerr);

    options.contentDir = vornikapp::FindContentDir(options.contentDir, argc > 0 ? argv[0] : nullptr);
    if (options.checkContent) return CheckContent(options);

    // Found unwritable now rather than after hours of play.
    if (!options.report.empty() && !std::ofstream(options.report, std::ios::app)) {
        std::cerr << "vornik: cannot write the report file " << options.report << "\n";
        return 2;
    }

    vornikapp::Program program(options);
    if (!program.Start()) return 1;
    vornikapp::Autoplay* bot = options.autoplay ? &program.world().Service<vornikapp::Autoplay>() : nullptr;
    int code = 0;
    if (options.driver) {
        vornikapp::Driver driver(program);
        code = driver.Serve(std::cin, std::cout);
        if (program.saveFailed()) code = 1;
    } else {
        // A page in a browser asks its questions through the same protocol, between frames (tests
        // do). Run does not return there, so this driver lives as long as the page.
        std::unique_ptr<vornikapp::Driver> pageDriver;
        if (engine::BrowserPage::InBrowser()) {
            pageDriver = std::make_unique<vornikapp::Driver>(program);
            engine::BrowserPage::ServeRequests(
                [&pageDriver](const std::string& line) { return pageDriver->Handle(line); });
        }
        // Only the frame loop watches the flag; the driver ends when its input ends, so a signal
        // keeps its usual meaning there.
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        program.WatchStopFlag(&gStop);
        code = program.Run();
    }
    // A driven session is played by the same bot, so its report is as much wanted as a headless one's.
    if (bot && !options.report.empty()) {
        std::string error;
        if (!vornikapp::WriteBalanceReport(*bot, options.report, error)) {
            std::cerr << "vornik: " << error << "\n";
            code = 1;
        }
    }
    return code;
}
