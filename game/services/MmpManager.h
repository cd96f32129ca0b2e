#pragma once
#include "engine/core/Event.h"
#include "game/services/BaseManager.h"

#include <functional>
#include <string>
#include <vector>

namespace Vornik::Toolbelt {

// The attribution layer (install and event measurement). It starts the attribution SDK when it
// wakes; OnMmpsInit is raised once, when the SDK reports it is ready. Events sent before that are
// held and go out, in order, right after OnMmpsInit.
class MmpManager : public BaseManager {
public:
    engine::Event<> OnMmpsInit;

    void SendEvent(const std::string& name);
    bool IsInitialized() const { return _ready; }
    // Runs `action` once the SDK is ready: at once when it already is, else right after OnMmpsInit.
    void WhenReady(std::function<void()> action);

    void Wake() override;

private:
    void Ready();

    bool _ready = false;
    std::vector<std::function<void()>> _whenReady;
    std::vector<std::string> _held;
};

}  // namespace Vornik::Toolbelt
