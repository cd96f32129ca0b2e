/*
 * Keeps one static reference to the facade for the services components and separates destruction
 * during play from destruction at shutdown, through a flag that OnQuit sets and OnDestroy reads.
 */
#include "game/services/BaseManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/services/VnManager.h"

namespace Vornik::Toolbelt {

engine::Ref<VnManager> BaseManager::VNMANAGER;

VnManager* BaseManager::vnManager() const {
    return VNMANAGER.Get();
}

bool BaseManager::IsInit() {
    return static_cast<bool>(VNMANAGER);
}

void BaseManager::Wake() {
    if (IsInit()) return;
    engine::World& w = world();
    // The loop stops at the first root that yields a facade, so later ones are not considered.
    for (size_t i = 0; i < w.rootCount() && !IsInit(); ++i)
        if (VnManager* m = w.root(i)->GetComponentInChildren<VnManager>(true)) VNMANAGER = m;
}

void BaseManager::OnQuit() {
    isQuitting = true;
}

void BaseManager::OnDestroy() {
    if (!isQuitting) OnDestroyNotQuitting();
}

}  // namespace Vornik::Toolbelt
