#include "game/framework/RegisterFramework.h"

#include "engine/core/ComponentRegistry.h"
#include "game/level/Map.h"

namespace Vornik {

void RegisterLevel(engine::ComponentRegistry& registry) { registry.Add<Map>("Map"); }

}  // namespace Vornik
