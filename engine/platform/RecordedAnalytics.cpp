/*
 * Forwards each event, parameters included, to the world's EventRecorder under the "analytics"
 * channel.
 */
#include "engine/platform/RecordedAnalytics.h"

#include "engine/platform/EventRecorder.h"

namespace engine {

void RecordedAnalytics::LogEvent(const std::string& name, const EventParams& params) {
    _world.Service<EventRecorder>().Record("analytics", name, params);
}

}  // namespace engine
