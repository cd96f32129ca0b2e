#include "game/framework/RegisterFramework.h"

#include "engine/core/ComponentRegistry.h"


namespace Vornik {

void RegisterCollection(engine::ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace Vornik
