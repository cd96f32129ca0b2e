#pragma once
#include <functional>

namespace engine {

enum class AdFormat { Interstitial, Rewarded };
const char* AdFormatName(AdFormat format);

// What the player chose on the privacy-consent screen.
struct ConsentChoice {
    bool personalisedAds = true;
    bool analytics = true;
};

// The advert mediation SDK: loads adverts, shows them full screen, and owns the privacy-consent
// screen and the mediation debugger.
class AdNetwork {
public:
    struct ShowCallbacks {
        // The player tapped the advert itself; any number of times while it is on screen.
        std::function<void()> onClicked;
        // The advert left the screen. Called exactly once per successful Show, never inside Show
        // (on a later frame); `earned` is true only for a rewarded advert watched to its end.
        std::function<void(bool earned)> onClosed;
    };

    virtual ~AdNetwork() = default;

    // Starts loading an advert of that format unless one is loaded, loading or showing.
    virtual void Load(AdFormat format) = 0;
    virtual bool IsReady(AdFormat format) const = 0;
    // Puts the loaded advert on screen; false (and no callback ever) when none is ready or an
    // advert is already showing.
    virtual bool Show(AdFormat format, ShowCallbacks callbacks) = 0;
    virtual bool IsShowing() const = 0;

    // The privacy-consent screen, opened with the current choice; `onClosed` gets the player's
    // choice once, on a later frame. False (no callback) when it is already open.
    virtual bool ShowConsent(ConsentChoice current, std::function<void(ConsentChoice)> onClosed) = 0;
    virtual bool IsConsentShowing() const = 0;
    // A developer screen listing the networks and their state.
    virtual void OpenMediationDebugger() = 0;
};

}  // namespace engine
