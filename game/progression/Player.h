#pragma once
#include "game/framework/VnBehaviour.h"

namespace Vornik {

// The player record: wallet, team and derived combat numbers (filled in with progression).
class Player : public VnBehaviour {
public:
    void Wake() override;
};

}  // namespace Vornik
