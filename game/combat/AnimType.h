#pragma once
#include <cstdint>

namespace Vornik {

// The six abstract animations game code asks of a fighter or a zombie.
enum class AnimType : int32_t { Idle = 0, Walk = 1, Attack = 2, Hit = 3, Die = 4, Reset = 5 };

}  // namespace Vornik
