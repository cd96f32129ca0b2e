/*
 * Fills a component registry with the game-flow components, pairing each type with a string
 * spelled like its class. Tab is added alongside the tabs derived from it, so a plain tab with no
 * panel of its own can be registered by name too.
 */
#include "game/framework/RegisterFramework.h"

#include "engine/core/ComponentRegistry.h"
#include "game/flow/Cam.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/flow/MenuHome.h"
#include "game/flow/MenuLose.h"
#include "game/flow/MenuPortals.h"
#include "game/flow/MenuWin.h"
#include "game/flow/PopupQueue.h"
#include "game/flow/SaveWarning.h"
#include "game/flow/Tab.h"
#include "game/flow/TabAllies.h"
#include "game/flow/TabChallenges.h"
#include "game/flow/TabInventory.h"
#include "game/flow/TabInvocation.h"
#include "game/flow/TabMerge.h"
#include "game/flow/TabShop.h"
#include "game/flow/TabStats.h"
#include "game/flow/UI_LevelProgressBar.h"

namespace Vornik {

// The string is written out by hand and is not derived from the type, so renaming a class leaves
// its registered name as it was. A new component here needs both its header above and its own Add
// line.
void RegisterFlow(engine::ComponentRegistry& registry) {
    registry.Add<Game>("Game");
    registry.Add<Cam>("Cam");
    registry.Add<MenuHome>("MenuHome");
    registry.Add<MenuGame>("MenuGame");
    registry.Add<MenuWin>("MenuWin");
    registry.Add<MenuLose>("MenuLose");
    registry.Add<MenuPortals>("MenuPortals");
    registry.Add<PopupQueue>("PopupQueue");
    registry.Add<Tab>("Tab");
    registry.Add<TabStats>("TabStats");
    registry.Add<TabInventory>("TabInventory");
    registry.Add<TabShop>("TabShop");
    registry.Add<TabAllies>("TabAllies");
    registry.Add<TabInvocation>("TabInvocation");
    registry.Add<TabMerge>("TabMerge");
    registry.Add<TabChallenges>("TabChallenges");
    registry.Add<UI_LevelProgressBar>("UI_LevelProgressBar");
    registry.Add<SaveWarning>("SaveWarning");
}

}  // namespace Vornik
