/*
 * Sends log lines to standard error, an in-memory ring and, if asked, a file. Init builds one
 * logger over these sinks and makes it spdlog's default; writes go through that logger, while
 * Since and LastIndex read the ring directly. Functions that need either call EnsureInit first, so
 * logging before Init works at Info level without a file. Calling Init again replaces both logger
 * and ring, and line indices start over at 1.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <deque>
#include <filesystem>
#include <mutex>

namespace engine {
namespace {

constexpr size_t kRingCapacity = 4000;

// The casts here and in FromSpd rely on LogLevel having the same order and numbers as spdlog's
// levels, from trace = 0 to off = 6. A level inserted into LogLevel would shift those after it.
spdlog::level::level_enum ToSpd(LogLevel level) {
    return static_cast<spdlog::level::level_enum>(static_cast<int>(level));
}
LogLevel FromSpd(spdlog::level::level_enum level) {
    return static_cast<LogLevel>(static_cast<int>(level));
}

// Keeps the latest lines for the driver's "log" request.
class RingSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<LogLine> Since(int64_t since) {
        // The base sink holds this same mutex while it calls sink_it_, so a reader never sees the
        // deque in mid-change.
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<LogLine> out;
        // The comparison is strict: a caller passes the last index it has seen and gets only newer
        // lines, and 0 returns the whole ring.
        for (const auto& line : _lines)
            if (line.index > since) out.push_back(line);
        return out;
    }
    int64_t Last() {
        std::lock_guard<std::mutex> lock(mutex_);
        return _next - 1;
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The payload is a view that may not outlive the call, so the text is copied. Indices keep
        // rising as old lines drop out: after 4001 lines the ring holds 2 to 4001.
        _lines.push_back({_next++, FromSpd(msg.level), std::string(msg.payload.data(), msg.payload.size())});
        if (_lines.size() > kRingCapacity) _lines.pop_front();
    }
    void flush_() override {}

private:
    std::deque<LogLine> _lines;
    int64_t _next = 1;
};

std::shared_ptr<RingSink>& Ring() {
    static std::shared_ptr<RingSink> ring;
    return ring;
}

// The ring pointer doubles as the "already initialized" mark.
void EnsureInit() {
    if (!Ring()) Log::Init(LogLevel::Info);
}

}  // namespace

namespace Log {

void Init(LogLevel level, const std::string& logFile) {
    auto ring = std::make_shared<RingSink>();
    std::vector<spdlog::sink_ptr> sinks;
    sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    sinks.push_back(ring);
    if (!logFile.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(logFile).parent_path(), ec);
        // The run before this one is often the one that went wrong: keep its log beside the new one.
        if (std::filesystem::exists(logFile, ec)) std::filesystem::rename(logFile, logFile + ".1", ec);
        // The logger does not exist yet, so a failure to open the file is reported straight to the
        // first sink, standard error.
        try {
            sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(logFile, true));
        } catch (const spdlog::spdlog_ex& e) {
            // A log file we cannot open must not stop the game; standard error still works.
            sinks.front()->log(spdlog::details::log_msg("vornik", spdlog::level::warn, e.what()));
        }
    }
    auto logger = std::make_shared<spdlog::logger>("vornik", sinks.begin(), sinks.end());
    logger->set_level(ToSpd(level));
    logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
    // Every line reaches the file at once: a killed or aborted game leaves its log whole. Lines are few
    // (nothing logs per frame), so the write per line costs nothing that shows.
    logger->flush_on(spdlog::level::trace);
    spdlog::set_default_logger(logger);
    Ring() = ring;
}

void SetLevel(LogLevel level) {
    EnsureInit();
    spdlog::default_logger()->set_level(ToSpd(level));
}

bool ParseLevel(std::string_view name, LogLevel& out) {
    static const std::pair<const char*, LogLevel> kNames[] = {
        {"trace", LogLevel::Trace},       {"debug", LogLevel::Debug},  {"info", LogLevel::Info},
        {"warn", LogLevel::Warn},         {"warning", LogLevel::Warn}, {"error", LogLevel::Error},
        {"critical", LogLevel::Critical}, {"off", LogLevel::Off}};
    // The match is exact and case-sensitive, so "Warn" is refused; `out` changes only on a match.
    for (const auto& [n, l] : kNames)
        if (name == n) {
            out = l;
            return true;
        }
    return false;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Trace:
            return "trace";
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warn:
            return "warn";
        case LogLevel::Error:
            return "error";
        case LogLevel::Critical:
            return "critical";
        case LogLevel::Off:
            return "off";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "info";
}

void Write(LogLevel level, std::string_view text) {
    EnsureInit();
    // The text is passed as an argument, not as the format, so braces in a message print as they
    // are.
    spdlog::default_logger()->log(ToSpd(level), "{}", text);
}

bool Enabled(LogLevel level) {
    EnsureInit();
    return spdlog::default_logger_raw()->should_log(ToSpd(level));
}

std::vector<LogLine> Since(int64_t since) {
    EnsureInit();
    return Ring()->Since(since);
}

int64_t LastIndex() {
    EnsureInit();
    return Ring()->Last();
}

}  // namespace Log
}  // namespace engine
