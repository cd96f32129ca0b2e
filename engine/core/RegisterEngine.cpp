#include "engine/core/ComponentRegistry.h"

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"

namespace engine {

void RegisterEngine(ComponentRegistry& registry) {
    registry.Add<Animator>("Animator");
    registry.Add<BoxCollider>("BoxCollider");
    registry.Add<CircleCollider>("CircleCollider");
}

}  // namespace engine
