#include "game/framework/RegisterFramework.h"

#include "engine/core/ComponentRegistry.h"
#include "game/meta/MenuDailyMissions.h"

namespace Vornik {

void RegisterMeta(engine::ComponentRegistry& registry) { registry.Add<MenuDailyMissions>("MenuDailyMissions"); }

}  // namespace Vornik
