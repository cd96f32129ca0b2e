#include "game/framework/RegisterFramework.h"

#include "engine/core/ComponentRegistry.h"
#include "game/progression/Player.h"

namespace Vornik {

void RegisterProgression(engine::ComponentRegistry& registry) {
    registry.Add<Player>("Player");
}

}  // namespace Vornik
