/*
 * Stamps each event with the world clock's time, counts it by sink and name, appends it to the
 * file when a data folder is set, and keeps it in a bounded queue. Counts cover everything
 * recorded, while the queue forgets its oldest entries. SetDataDir only chooses the path; Record
 * creates the folder.
 */
#include "engine/platform/EventRecorder.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace engine {

void EventRecorder::SetDataDir(const std::string& dir) {
    _file = dir.empty() ? std::string() : (std::filesystem::path(dir) / kFileName).string();
    // A new folder gets its own error report.
    _reportedWriteError = false;
}

std::string EventRecorder::FormatUtcMs(int64_t utcMs) {
    std::string iso = Clock::FormatIso(utcMs);  // ...:SSZ
    // In C++ % keeps the sign, so times before 1970 need the second step: -250 gives 750, while
    // 1250 gives 250.
    const int64_t ms = ((utcMs % 1000) + 1000) % 1000;
    char frac[8];
    std::snprintf(frac, sizeof frac, ".%03d", static_cast<int>(ms));
    // Goes in just before the final Z, turning 10:00:00Z into 10:00:00.250Z.
    iso.insert(iso.size() - 1, frac);
    return iso;
}

std::string EventRecorder::ToJsonLine(const RecordedEvent& e) {
    nlohmann::json params = nlohmann::json::object();
    // Each value keeps its own JSON type, and a repeated key keeps the last value.
    for (const EventParam& p : e.params) std::visit([&](const auto& v) { params[p.key] = v; }, p.value);
    nlohmann::json line = {
        {"time", FormatUtcMs(e.utcMs)}, {"sink", e.sink}, {"name", e.name}, {"params", params}};
    // Replacement characters instead of an exception: a name with broken UTF-8 must not lose the event.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void EventRecorder::Record(std::string_view sink, std::string_view name, const EventParams& params) {
    RecordedEvent e{_world.clock().NowMs(), std::string(sink), std::string(name), params};
    const std::string countKey = e.sink + "/" + e.name;
    bool counted = false;
    for (auto& [k, n] : _counts)
        if (k == countKey) {
            ++n;
            counted = true;
            break;
        }
    if (!counted) _counts.emplace_back(countKey, 1);

    if (!_file.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(_file).parent_path(), ec);
        std::ofstream out(_file, std::ios::app | std::ios::binary);
        out << ToJsonLine(e) << '\n';
        out.flush();
        // Checked after the flush, so failures to open and to write both show here; only the first
        // is logged.
        if (!out && !_reportedWriteError) {
            _reportedWriteError = true;
            Log::Error("cannot append events to {}; they are kept in memory only", _file);
        }
    }
    Log::Debug("[{}] {}", e.sink, e.name);
    // Moved last, because the lines above still read `e`.
    _recent.push_back(std::move(e));
    if (_recent.size() > kRecentCapacity) _recent.pop_front();
}

int EventRecorder::Count(std::string_view sink, std::string_view name) const {
    const std::string key = std::string(sink) + "/" + std::string(name);
    for (const auto& [k, n] : _counts)
        if (k == key) return n;
    return 0;
}

}  // namespace engine
