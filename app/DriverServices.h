#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class World;
}

namespace vornikapp {

class Driver;
class Program;

// The services layer's driver requests (docs/driver.md, "Services"): "ads" (the simulated ad
// network: ready or not, finish or close the advert on screen), "consent", "rate", "network",
// "notifications", "haptics", "events" and "settings".
void AddServiceCommands(Driver& driver, Program& program);

// The services' figures in the "state" reply: `settings` (sound, music, vibration, language) and
// `adShowing`.
void AddServiceState(engine::World& world, nlohmann::json& reply);

}  // namespace vornikapp
