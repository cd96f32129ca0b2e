/*
 * Opens through the base tab, then hides the finger numbered kFinger.
 */
#include "game/flow/TabAllies.h"

#include "game/flow/MenuGame.h"

namespace Vornik {

void TabAllies::OpenTab() {
    Tab::OpenTab();
    MenuGame::HideFinger(game(), kFinger);
}

}  // namespace Vornik
