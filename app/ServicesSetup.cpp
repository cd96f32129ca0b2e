/*
 * Each setting goes to its own platform service, looked up through the world, with the offline
 * flag inverted because the connectivity service is told whether it is online.
 */
#include "app/ServicesSetup.h"

#include "engine/core/World.h"
#include "engine/platform/EventRecorder.h"
#include "engine/platform/SimulatedConnectivity.h"
#include "engine/platform/SoundDevice.h"

namespace vornikapp {

void SetUpServices(engine::World& world, const std::string& dataDir, bool offline, bool headless) {
    world.Service<engine::EventRecorder>().SetDataDir(dataDir);
    world.Service<engine::SimulatedConnectivity>().SetOnline(!offline);
    world.Service<engine::SoundDevice>().Open(headless);
}

}  // namespace vornikapp
