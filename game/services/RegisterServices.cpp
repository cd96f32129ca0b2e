#include "game/framework/RegisterFramework.h"

#include "engine/core/ComponentRegistry.h"
#include "game/services/VnManager.h"

namespace Vornik {

void RegisterServices(engine::ComponentRegistry& registry) {
    registry.Add<Toolbelt::VnManager>("VnManager");
}

}  // namespace Vornik
