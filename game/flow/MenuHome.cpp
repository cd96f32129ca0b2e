#include "game/flow/MenuHome.h"

#include "game/flow/Game.h"

namespace Vornik {

void MenuHome::OnEnable() {
    if (Game* g = game()) g->setState(Game::States::Playing);
}

}  // namespace Vornik
