/*
 * Passes the rating box on to the platform's rate dialog and keeps no state here, so the dialog
 * itself says whether it is open.
 */
#include "game/services/RateManager.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RateDialog.h"

namespace Vornik::Toolbelt {

bool RateManager::Show(std::function<void(bool rated)> onClosed) {
    return world().Service<engine::Platform>().rateDialog().Show(
        [onClosed = std::move(onClosed)](bool rated) {
            // The callback is optional, and calling an empty std::function would throw.
            if (onClosed) onClosed(rated);
        });
}

bool RateManager::IsShowing() const {
    return world().Service<engine::Platform>().rateDialog().IsShowing();
}

}  // namespace Vornik::Toolbelt
