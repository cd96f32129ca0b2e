#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/platform/AdNetwork.h"
#include "game/services/BaseManager.h"

#include <functional>

namespace engine {
class GameObject;
}

namespace Vornik::Toolbelt {

// Rewarded and interstitial adverts on top of the ad network, with the pacing rules:
//
// - The first interstitial chance after start is always passed over; after an interstitial the
//   next waits the configuration's InterstitialInterval seconds of game time (unless forced).
// - While an advert is on screen the game is frozen (TimeManager's pause, so it resumes at the speed
//   the time-scale entries then ask for, a running boost included) and the music is paused.
// - Every callback is called exactly once: at once when nothing is shown, else when the advert closes
//   (always on a later frame than the request).
class AdsManager : public BaseManager {
public:
    // When a rewarded advert is ready: shows it and returns true; `action(earned)` comes when it closes,
    // with true only if it was watched to the end. Otherwise `action(false)` at once and false.
    bool ShowRewarded(std::function<void(bool)> action);
    // A rewarded advert can be shown now (the game enables its advert buttons with this).
    bool IsRewardBasedVideo() const;
    // May show an interstitial (see the pacing rule). `delai` ≥ 0 shows the loader overlay, and
    // > 0 waits that many real seconds before the advert. Returns whether one is on its way;
    // `action` is called exactly once either way.
    bool ShowInterstitial(std::function<void()> action, float delai = -1, bool force = false);
    bool IsInterstitialOrRewardedVisible() const { return _visible != Visible::None; }
    // The privacy-consent screen; the choice is stored in the services data store.
    void DisplayGDPR();
    void OpenMediationDebugger();

    // Game seconds left before another interstitial may show.
    float interstitialPause() const { return _interstitialPause; }
    bool canDisplayInterstitial() const { return _canDisplayInterstitial; }

    void Fields(engine::FieldVisitor& v) override { v("loader", loader); }
    void Wake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroyNotQuitting() override;

    // Shown while an interstitial is on its way (`delai` ≥ 0); optional.
    engine::Ref<engine::GameObject> loader;

private:
    enum class Visible { None, Interstitial, Rewarded };

    engine::AdNetwork& Network() const;
    void Freeze();
    void Unfreeze();
    void SetLoader(bool shown);
    void ShowInterstitialNow();
    void OnInterstitialClosed();
    void OnRewardedClosed(bool earned);
    void Report(const char* event);

    bool _canDisplayInterstitial = false;
    float _interstitialPause = 0;
    Visible _visible = Visible::None;
    bool _frozen = false;
    bool _interstitialPending = false;  // waiting out `delai`
    engine::RoutineHandle _pendingShow;
    std::function<void()> _interstitialAction;
    std::function<void(bool)> _rewardedAction;
};

}  // namespace Vornik::Toolbelt
