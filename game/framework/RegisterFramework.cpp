/*
 * Fills the component registry with names and types: one entry point passes the same registry to a
 * function per area of the game, and the framework's own function adds its four components.
 */
#include "game/framework/RegisterFramework.h"

#include "engine/core/ComponentRegistry.h"
#include "game/framework/DataManager.h"
#include "game/framework/Raycaster.h"
#include "game/framework/ResourcesManager.h"
#include "game/framework/TimeManager.h"

namespace Vornik {

void RegisterGame(engine::ComponentRegistry& registry) {
    RegisterFramework(registry);
    RegisterFlow(registry);
    RegisterLevel(registry);
    RegisterCombat(registry);
    RegisterProgression(registry);
    RegisterMerge(registry);
    RegisterCollection(registry);
    RegisterMeta(registry);
    RegisterServices(registry);
}

void RegisterFramework(engine::ComponentRegistry& registry) {
    // Templates refer to these strings, so a class can be renamed but its string must stay.
    registry.Add<DataManager>("DataManager");
    registry.Add<Raycaster>("Raycaster");
    registry.Add<ResourcesManager>("ResourcesManager");
    registry.Add<TimeManager>("TimeManager");
}

}  // namespace Vornik
