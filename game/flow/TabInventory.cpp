/*
 * Opens through the base tab, then hides the finger numbered kFinger.
 */
#include "game/flow/TabInventory.h"

#include "game/flow/MenuGame.h"

namespace Vornik {

void TabInventory::OpenTab() {
    Tab::OpenTab();
    MenuGame::HideFinger(game(), kFinger);
}

}  // namespace Vornik
