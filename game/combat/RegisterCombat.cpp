#include "game/framework/RegisterFramework.h"

#include "engine/core/ComponentRegistry.h"


namespace Vornik {

void RegisterCombat(engine::ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace Vornik
