/*
 * Holds the online flag and logs real changes only; setting the same value is silent.
 */
#include "engine/platform/SimulatedConnectivity.h"

#include "engine/core/Log.h"

namespace engine {

void SimulatedConnectivity::SetOnline(bool online) {
    if (online == _online) return;
    _online = online;
    Log::Info("[Network] {}", online ? "online" : "offline");
}

}  // namespace engine
