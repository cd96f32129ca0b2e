/*
 * Shows or hides an overlay according to whether the network is reachable; without an overlay
 * object it does nothing.
 */
#include "game/services/NoInternetManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Connectivity.h"
#include "engine/platform/Platform.h"

namespace Vornik::Toolbelt {

void NoInternetManager::Wake() {
    BaseManager::Wake();
    if (engine::GameObject* o = canvas.Get()) o->SetActive(false);
}

void NoInternetManager::CheckInternet() {
    engine::GameObject* o = canvas.Get();
    if (!o) return;
    const bool offline = !world().Service<engine::Platform>().connectivity().IsReachable();
    // Switches on a difference only, so frequent calls do not set the same state again.
    if (o->activeSelf() != offline) o->SetActive(offline);
}

bool NoInternetManager::IsShowing() const {
    const engine::GameObject* o = canvas.Get();
    // An overlay under an inactive parent does not count as showing.
    return o && o->activeInHierarchy();
}

}  // namespace Vornik::Toolbelt
