#pragma once
#include "game/framework/VnBehaviour.h"

namespace Vornik {

// A marker that character templates may carry; it has no fields and no behaviour.
class CharacterStat : public VnBehaviour {};

}  // namespace Vornik
