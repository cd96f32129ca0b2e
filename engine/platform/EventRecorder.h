#pragma once
#include "engine/core/World.h"
#include "engine/platform/EventParams.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace engine {

// One event as the stand-ins of the analytics and attribution back ends received it.
struct RecordedEvent {
    int64_t utcMs = 0;
    std::string sink;  // "analytics" or "attribution"
    std::string name;
    EventParams params;
};

// Where the analytics and attribution stand-ins deliver: one JSON object per line appended to
// <data dir>/analytics.jsonl, {"time":"2026-12-24T10:00:00.250Z","sink":...,"name":...,"params":{...}}.
// The file is opened per event, so a crash loses at most the line being written. Without a data
// folder (tests) events are only kept in memory. The most recent events are kept in memory either way.
class EventRecorder : public WorldService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr size_t kRecentCapacity = 512;

    explicit EventRecorder(World& world) : _world(world) {}

    // "" keeps events in memory only.
    void SetDataDir(const std::string& dir);
    // The file events are appended to; "" without a data folder.
    const std::string& filePath() const { return _file; }

    void Record(std::string_view sink, std::string_view name, const EventParams& params = {});

    // Oldest first, at most kRecentCapacity.
    const std::deque<RecordedEvent>& recent() const { return _recent; }
    // How many events with that sink and name were recorded since the world started.
    int Count(std::string_view sink, std::string_view name) const;

    static std::string ToJsonLine(const RecordedEvent& event);
    // "2026-12-24T10:00:00.250Z".
    static std::string FormatUtcMs(int64_t utcMs);

private:
    World& _world;
    std::string _file;
    std::deque<RecordedEvent> _recent;
    std::vector<std::pair<std::string, int>> _counts;  // "sink/name" → count
    bool _reportedWriteError = false;
};

}  // namespace engine
