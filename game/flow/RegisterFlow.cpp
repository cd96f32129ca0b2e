#include "game/framework/RegisterFramework.h"

#include "engine/core/ComponentRegistry.h"
#include "game/flow/Cam.h"
#include "game/flow/Game.h"

namespace Vornik {

void RegisterFlow(engine::ComponentRegistry& registry) {
    registry.Add<Game>("Game");
    registry.Add<Cam>("Cam");
}

}  // namespace Vornik
