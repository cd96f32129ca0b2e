#pragma once
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/platform/DeferredCalls.h"
#include "engine/platform/RateDialog.h"

#include <functional>

namespace engine {

class GameObject;

// Stand-in for the store's rating dialog: a screen ("RateOverlay") with "bRate" and "bLater". The
// answer comes on a later frame, once. Rating opens no store here; it is only logged.
class SimulatedRateDialog : public WorldService, public RateDialog {
public:
    explicit SimulatedRateDialog(World& world) : _world(world) {}

    bool Show(std::function<void(bool rated)> onClosed) override;
    bool IsShowing() const override { return _showing; }

    // The player's answer, for the driver and tests; false when the dialog is not open.
    bool Answer(bool rated);

    void EarlyUpdate(World& world) override;

private:
    World& _world;
    DeferredCalls _calls;
    bool _showing = false;
    std::function<void(bool)> _onClosed;
    Ref<GameObject> _overlay;
};

}  // namespace engine
