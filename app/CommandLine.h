#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vornikapp {

// The program's options (see docs/command-line.md).
struct Options {
    std::string dataDir;  // empty: the default data folder
    std::optional<uint64_t> seed;
    int width = 624, height = 1344;
    bool headless = false;
    bool window = false;  // with --driver: keep the window
    bool driver = false;
    bool autoplay = false;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::string screenshot;
    bool offline = false;
    std::string logLevel = "info";
    bool checkContent = false;
    std::string contentDir;  // empty: found next to the program or in the source tree
    std::string report;      // balance report file (autoplay)

    // Headless runs use a fixed real step, so a run with a seed repeats exactly.
    bool IsHeadless() const { return headless || (driver && !window); }
};

enum class ParseOutcome { Run, StoreTool, NotificationsTool, Exit };

struct ParseResult {
    ParseOutcome outcome = ParseOutcome::Run;
    int exitCode = 0;
    std::vector<std::string> storeArgs;  // the words after "store"
    std::string notificationsDataDir;    // `vornik notifications [--data DIR]`
};

// Parses argv. A bad option or argument prints one line on standard error and gives exit code 2;
// --help and --version print to standard output and exit 0.
ParseResult ParseCommandLine(int argc, char** argv, Options& options);

}  // namespace vornikapp
