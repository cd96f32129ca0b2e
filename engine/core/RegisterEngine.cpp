#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterEngine(ComponentRegistry& registry) { (void)registry; }

}  // namespace engine
