#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class World;
}

namespace vornikapp {

// The game's headline figures for the driver's "state" reply; each subsystem adds its own.
void AddGameState(engine::World& world, nlohmann::json& reply);
// Whether an "until" condition of "advance" holds, e.g. {"state":"Win"}; throws DriverError for a
// condition it does not know.
bool UntilHolds(engine::World& world, const nlohmann::json& until);

}  // namespace vornikapp
