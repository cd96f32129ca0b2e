#pragma once
#include "game/framework/VnBehaviour.h"

namespace Vornik {

// The HUD's boost button, which will sell a spell of double game speed for gems. Still to come.
class BBoost : public VnBehaviour {};

}  // namespace Vornik
