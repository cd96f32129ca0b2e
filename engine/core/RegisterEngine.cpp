#include "engine/core/ComponentRegistry.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"

namespace engine {

void RegisterEngine(ComponentRegistry& registry) {
    registry.Add<BoxCollider>("BoxCollider");
    registry.Add<CircleCollider>("CircleCollider");
}

}  // namespace engine
