#include "game/framework/ResourcesManager.h"

#include "engine/core/FieldVisitor.h"

namespace Vornik {

void ResourcesManager::Wake() {
    AResourcesManager::Wake();
    setResourcesManager(this);
}

void ResourcesManager::Fields(engine::FieldVisitor& v) { v("numberMaps", numberMaps); }

}  // namespace Vornik
