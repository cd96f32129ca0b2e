#pragma once
#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Trace = 0, Debug, Info, Warn, Error, Critical, Off };

// One captured log line, kept in memory so the driver can hand recent lines to a test.
struct LogLine {
    int64_t index = 0;
    LogLevel level = LogLevel::Info;
    std::string text;
};

// Logging for the whole program. Everything goes through spdlog's default logger, so code that
// calls spdlog directly lands in the same sinks (standard error, the log file, the memory ring).
namespace Log {

// Installs the sinks. Standard output is never used: it belongs to the driver protocol. An existing
// `logFile` is kept as `logFile` + ".1" (replacing the one before), and every line is flushed.
void Init(LogLevel level, const std::string& logFile = "");
void SetLevel(LogLevel level);
bool ParseLevel(std::string_view name, LogLevel& out);
const char* LevelName(LogLevel level);

void Write(LogLevel level, std::string_view text);
// Whether a line of that level would be written; the helpers below skip formatting otherwise.
bool Enabled(LogLevel level);
// Lines with an index greater than `since`, oldest first (the ring keeps the most recent few thousand).
std::vector<LogLine> Since(int64_t since);
// Index of the newest captured line, or 0 when none.
int64_t LastIndex();

template <typename... Args>
void Info(fmt::format_string<Args...> f, Args&&... args) {
    if (Enabled(LogLevel::Info)) Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Warn(fmt::format_string<Args...> f, Args&&... args) {
    if (Enabled(LogLevel::Warn)) Write(LogLevel::Warn, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Error(fmt::format_string<Args...> f, Args&&... args) {
    if (Enabled(LogLevel::Error)) Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Debug(fmt::format_string<Args...> f, Args&&... args) {
    if (Enabled(LogLevel::Debug)) Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
}

}  // namespace Log
}  // namespace engine
