/*
 * Picks, on each call, between the implementation set from outside and the world's own service for
 * that interface. Nothing is cached, so a setter takes effect at the next accessor call, while a
 * reference fetched earlier still points at the previous implementation.
 */
#include "engine/platform/Platform.h"

#include "engine/platform/LoggedHaptics.h"
#include "engine/platform/RecordedAnalytics.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/platform/SimulatedAttribution.h"
#include "engine/platform/SimulatedConnectivity.h"
#include "engine/platform/SimulatedRateDialog.h"
#include "engine/platform/StoredNotifications.h"

namespace engine {

AdNetwork& Platform::ads() {
    return _ads ? *_ads : _world.Service<SimulatedAdNetwork>();
}
Analytics& Platform::analytics() {
    return _analytics ? *_analytics : _world.Service<RecordedAnalytics>();
}
Attribution& Platform::attribution() {
    return _attribution ? *_attribution : _world.Service<SimulatedAttribution>();
}
LocalNotifications& Platform::notifications() {
    return _notifications ? *_notifications : _world.Service<StoredNotifications>();
}
Haptics& Platform::haptics() {
    return _haptics ? *_haptics : _world.Service<LoggedHaptics>();
}
Connectivity& Platform::connectivity() {
    return _connectivity ? *_connectivity : _world.Service<SimulatedConnectivity>();
}
RateDialog& Platform::rateDialog() {
    return _rateDialog ? *_rateDialog : _world.Service<SimulatedRateDialog>();
}

// An empty answer counts as unknown, so a blank table entry shows the fallback and not an empty
// label. Without a source the fallback is returned directly.
std::string Platform::Text(const std::string& id, const char* fallback) const {
    if (_textSource)
        if (std::string t = _textSource(id); !t.empty()) return t;
    return fallback;
}

}  // namespace engine
