#pragma once
#include <nlohmann/json_fwd.hpp>

#include <string>

namespace engine {
class World;
}

namespace vornikapp {

// The fight's figures for the driver's "state" reply: `hero` {hp, hpMax, state, dead}, `step`
// (1-based place of the step the hero approaches or fights, 0 before it finds one),
// `stepsCleared`, `stepsToClear`, `zombiesAlive` (at that step), `enemiesRemaining` (the level's
// counted zombies still standing), `kills` (this session), `coins` {value, exponent}, `coinsText`,
// `gems`, `disks`. Figures whose owner is missing are left out.
void AddFightState(engine::World& world, nlohmann::json& reply);

// The fight's "until" conditions of "advance": "kills" (at least N this session), "stepsCleared"
// (at least N on the current map), "heroDead" (true or false). False when `key` is not one of them;
// otherwise `holds` tells whether it holds. A value of the wrong kind throws DriverError.
bool FightUntilHolds(engine::World& world, const std::string& key, const nlohmann::json& value, bool& holds);

}  // namespace vornikapp
