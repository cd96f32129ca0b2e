#include "game/framework/AResourcesManager.h"

namespace Vornik {

// TODO: read the services configuration's log category once it is loaded; off until then.
bool ResourceLogsEnabled() { return false; }

}  // namespace Vornik
