#include "game/framework/RegisterFramework.h"

#include "engine/core/ComponentRegistry.h"
#include "game/progression/BBoost.h"
#include "game/progression/Player.h"
#include "game/progression/StatsManager.h"
#include "game/progression/UpStats.h"

namespace Vornik {

void RegisterProgression(engine::ComponentRegistry& registry) {
    registry.Add<Player>("Player");
    registry.Add<StatsManager>("StatsManager");
    registry.Add<BBoost>("BBoost");
    registry.Add<UpStats>("UpStats");
}

}  // namespace Vornik
