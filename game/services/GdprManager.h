#pragma once
#include "game/services/BaseManager.h"

namespace Vornik::Toolbelt {

// The player's privacy consents, as chosen on the consent screen (stored in the services data
// store; both start granted). Analytics events are only sent while analytics consent holds.
class GdprManager : public BaseManager {
public:
    bool HasAdsConsent() const;
    bool HasAnalyticsConsent() const;
    // Opens the consent screen (the advertising component owns it).
    void Display();
};

}  // namespace Vornik::Toolbelt
