#include "game/flow/Game.h"

namespace Vornik {

void Game::Wake() {
    VnBehaviour::Wake();
    setGame(this);
}

}  // namespace Vornik
