/*
 * Tells whether resource logs are on: the services manager must exist and its config must select
 * exactly that category.
 */
#include "game/framework/AResourcesManager.h"

#include "game/services/VnConfig.h"
#include "game/services/VnManager.h"

namespace Vornik {

bool ResourceLogsEnabled() {
    Toolbelt::VnManager* services = Toolbelt::VnManager::instance.Get();
    return services && services->vnConfig.activeLogs == Toolbelt::VnConfig::RessourceLoader;
}

}  // namespace Vornik
