#include "game/progression/Player.h"

namespace Vornik {

void Player::Wake() {
    VnBehaviour::Wake();
    setPlayer(this);
}

}  // namespace Vornik
