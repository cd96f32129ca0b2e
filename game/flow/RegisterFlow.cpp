#include "game/framework/RegisterFramework.h"

#include "engine/core/ComponentRegistry.h"
#include "game/flow/Cam.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/flow/MenuHome.h"
#include "game/flow/MenuLose.h"
#include "game/flow/MenuWin.h"

namespace Vornik {

void RegisterFlow(engine::ComponentRegistry& registry) {
    registry.Add<Game>("Game");
    registry.Add<Cam>("Cam");
    registry.Add<MenuHome>("MenuHome");
    registry.Add<MenuGame>("MenuGame");
    registry.Add<MenuWin>("MenuWin");
    registry.Add<MenuLose>("MenuLose");
}

}  // namespace Vornik
