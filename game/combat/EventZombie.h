#pragma once
#include "engine/core/Event.h"

namespace Vornik {

class Zombie;

// Raised with the zombie that died (by the zombie, then by its group).
using EventZombie = engine::Event<Zombie*>;

}  // namespace Vornik
