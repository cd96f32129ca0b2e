#include "game/services/VnManager.h"

#include "engine/core/World.h"

namespace Vornik::Toolbelt {

void VnManager::Wake() {
    if (instance && instance.Get() != this) {
        world().Destroy(this);
        return;
    }
    instance = this;
    VnBehaviour::Wake();
}

}  // namespace Vornik::Toolbelt
