#pragma once
#include "engine/core/Event.h"

#include <cstdint>

namespace Vornik {

enum class CharacterState : int32_t { Walk = 0, Fight = 1 };

inline constexpr const char* kCharacterStateNames[] = {"Walk", "Fight"};

// Raised with the new state when a fighter's state changes.
using EventCharacterState = engine::Event<CharacterState>;

}  // namespace Vornik
