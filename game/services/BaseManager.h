#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Vornik::Toolbelt {

class VnManager;

// Base of the services layer's components. It sits on the engine's component, not on the game's
// VnBehaviour: the services layer is the maker's own kit and knows nothing of the game's registry.
class BaseManager : public engine::Component {
public:
    // The facade, found by the first services component to wake.
    static engine::Ref<VnManager> VNMANAGER;
    VnManager* vnManager() const;

    // Overrides call the base first.
    void Wake() override;
    void OnQuit() override;
    void OnDestroy() override;
    // Clean-up for destruction during play only; skipped once the application quits.
    virtual void OnDestroyNotQuitting() {}

    bool isQuitting = false;

private:
    // The facade is known.
    static bool IsInit();
};

}  // namespace Vornik::Toolbelt
