#include "game/framework/RegisterFramework.h"

#include "engine/core/ComponentRegistry.h"


namespace Vornik {

void RegisterMerge(engine::ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace Vornik
