#pragma once
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace vornikapp {

// Checks across files that one template alone cannot show: every entry of the scene's reward pools
// and lists names a template; every weapon or ally a reward gives has a roster card; and every
// reward, weapon, character, zombie, mission, skin, map, challenge and merge item can be reached by
// a player (from the scene, the map list and the A/B sample that plays the second map set). One
// line in `errors` per fault.
void CheckContentReach(const engine::World& world, std::vector<std::string>& errors);

}  // namespace vornikapp
