#pragma once
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"

namespace engine {

// Stand-in for the analytics back end: every event becomes an "analytics" line of the EventRecorder.
class RecordedAnalytics : public WorldService, public Analytics {
public:
    explicit RecordedAnalytics(World& world) : _world(world) {}
    void LogEvent(const std::string& name, const EventParams& params) override;

private:
    World& _world;
};

}  // namespace engine
