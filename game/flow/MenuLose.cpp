#include "game/flow/MenuLose.h"

#include "game/flow/Game.h"

namespace Vornik {

void MenuLose::OnEnable() {
    if (Game* g = game()) ++g->NbOfGames;
    InvokeCallback(kReturnDelay, [this] { GoHome(); });
}

void MenuLose::GoHome() {
    if (Game* g = game()) g->setState(Game::States::Home);
}

}  // namespace Vornik
