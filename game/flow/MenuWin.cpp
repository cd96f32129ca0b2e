#include "game/flow/MenuWin.h"

#include "game/flow/Game.h"

namespace Vornik {

void MenuWin::Wake() {
    AMenu::Wake();
    gameObject()->SetActive(false);  // starts hidden
}

void MenuWin::OnEnable() {
    if (Game* g = game()) ++g->NbOfGames;
    InvokeCallback(kReturnDelay, [this] { EndMenuWin(); });
}

void MenuWin::EndMenuWin() {
    if (Game* g = game()) g->setState(Game::States::Home);
}

}  // namespace Vornik
