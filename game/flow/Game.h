#pragma once
#include "game/framework/VnBehaviour.h"

namespace Vornik {

// The game's state machine (filled in with the run states and loop mode).
class Game : public VnBehaviour {
public:
    void Wake() override;
};

}  // namespace Vornik
