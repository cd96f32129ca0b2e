/*
 * Starts attribution on waking and queues actions and event names until its callback arrives.
 * Ready then runs the listeners, the waiting actions and the held events, in that order.
 */
#include "game/services/MmpManager.h"

#include "engine/core/World.h"
#include "engine/platform/Attribution.h"
#include "engine/platform/Platform.h"
#include "game/services/ToolbeltLog.h"

namespace Vornik::Toolbelt {

void MmpManager::Wake() {
    BaseManager::Wake();
    engine::Ref<MmpManager> self(this);
    world().Service<engine::Platform>().attribution().Start([self] {
        if (MmpManager* m = self.Get()) m->Ready();
    });
}

void MmpManager::Ready() {
    if (_ready) return;
    // Set before anything runs, so listeners and actions that call WhenReady or SendEvent go
    // straight through instead of joining a queue that is being emptied.
    _ready = true;
    ToolbeltLog("MmpManager : attribution ready");
    OnMmpsInit.Invoke();
    auto actions = std::move(_whenReady);
    _whenReady.clear();
    for (auto& a : actions) a();
    auto held = std::move(_held);
    _held.clear();
    for (const std::string& name : held) SendEvent(name);
}

void MmpManager::WhenReady(std::function<void()> action) {
    if (_ready)
        action();
    else
        _whenReady.push_back(std::move(action));
}

void MmpManager::SendEvent(const std::string& name) {
    if (!_ready) {
        _held.push_back(name);
        return;
    }
    ToolbeltLog("MmpManager : event " + name);
    world().Service<engine::Platform>().attribution().SendEvent(name);
}

}  // namespace Vornik::Toolbelt
