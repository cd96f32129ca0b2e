#include "game/framework/RegisterFramework.h"

#include "engine/core/ComponentRegistry.h"
#include "game/progression/Player.h"
#include "game/progression/StatsManager.h"

namespace Vornik {

void RegisterProgression(engine::ComponentRegistry& registry) {
    registry.Add<Player>("Player");
    registry.Add<StatsManager>("StatsManager");
}

}  // namespace Vornik
