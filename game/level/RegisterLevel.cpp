/*
 * Enters the level's component types in the engine's registry, each under a string equal to its
 * class name. A new level component needs its own line here, and changing a string changes the
 * name its type is registered under.
 */
#include "game/framework/RegisterFramework.h"

#include "engine/core/ComponentRegistry.h"
#include "game/level/CharacterMovement.h"
#include "game/level/Map.h"
#include "game/level/MapChunk.h"
#include "game/level/MapStep.h"
#include "game/level/PlayerMovement.h"
#include "game/level/ZombieGroup.h"
#include "game/level/ZombieSpawn.h"

namespace Vornik {

void RegisterLevel(engine::ComponentRegistry& registry) {
    registry.Add<Map>("Map");
    registry.Add<MapChunk>("MapChunk");
    registry.Add<MapStep>("MapStep");
    registry.Add<CharacterMovement>("CharacterMovement");
    registry.Add<PlayerMovement>("PlayerMovement");
    registry.Add<ZombieGroup>("ZombieGroup");
    registry.Add<ZombieSpawn>("ZombieSpawn");
}

}  // namespace Vornik
