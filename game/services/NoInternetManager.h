#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/services/BaseManager.h"

namespace engine {
class GameObject;
}

namespace Vornik::Toolbelt {

// A screen that blocks the home menu while the device has no network.
class NoInternetManager : public BaseManager {
public:
    // The overlay object; hidden when this wakes.
    engine::Ref<engine::GameObject> canvas;

    // Shows the overlay exactly when the network is unreachable. The home menu calls it every late
    // frame while no advert is on screen.
    void CheckInternet();
    bool IsShowing() const;

    void Fields(engine::FieldVisitor& v) override { v("canvas", canvas); }
    void Wake() override;
};

}  // namespace Vornik::Toolbelt
