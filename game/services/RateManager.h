#pragma once
#include "game/services/BaseManager.h"

#include <functional>

namespace Vornik::Toolbelt {

// The rate-the-game box. While it shows, no interstitial is started over it.
class RateManager : public BaseManager {
public:
    // Opens the box; `onClosed(rated)` once, when the player answers. False (no callback) when it is
    // already open.
    bool Show(std::function<void(bool rated)> onClosed = {});
    bool IsShowing() const;
};

}  // namespace Vornik::Toolbelt
