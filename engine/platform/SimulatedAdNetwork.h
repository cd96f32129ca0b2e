#pragma once
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/DeferredCalls.h"

#include <array>
#include <functional>

namespace engine {

class GameObject;
class Text;

// Stand-in for the advert mediation SDK.
//
// Loading takes `loadSeconds` of real time; with `fill` off for a format no advert ever arrives
// (the load keeps retrying, as networks do, and succeeds once fill is back). A shown advert covers
// the screen (object "AdOverlay": the advert, a countdown and a "close" button) and plays for its
// duration in real time, so it runs while the game is frozen. Closing it before the countdown ends
// earns nothing; when the countdown ends the advert closes itself, watched. The close callback comes
// on a later frame, exactly once.
//
// The driver and tests act as the player: SetReady, Finish (watch to the end), CloseEarly.
class SimulatedAdNetwork : public WorldService, public AdNetwork {
public:
    static constexpr float kDefaultLoadSeconds = 1.5f;
    static constexpr float kDefaultInterstitialSeconds = 5;
    static constexpr float kDefaultRewardedSeconds = 10;

    enum class SlotState { Empty, Loading, Ready };

    explicit SimulatedAdNetwork(World& world);

    // --- AdNetwork ---
    void Load(AdFormat format) override;
    bool IsReady(AdFormat format) const override { return Slot(format).state == SlotState::Ready; }
    bool Show(AdFormat format, ShowCallbacks callbacks) override;
    bool IsShowing() const override { return _showing; }
    bool ShowConsent(ConsentChoice current, std::function<void(ConsentChoice)> onClosed) override;
    bool IsConsentShowing() const override { return _consentShowing; }
    void OpenMediationDebugger() override;

    // --- settings ---
    float loadSeconds = kDefaultLoadSeconds;
    void SetDuration(AdFormat format, float seconds) { Slot(format).duration = seconds; }
    // Whether the network has adverts of that format to give.
    void SetFill(AdFormat format, bool fill);
    bool fill(AdFormat format) const { return Slot(format).fill; }
    // Makes an advert ready now (fill on), or takes the ready one away (fill off).
    void SetReady(AdFormat format, bool ready);

    // --- the player, for the driver and tests ---
    // Plays the advert on screen to its end; false when none is showing.
    bool Finish();
    // Closes the advert on screen before its end; false when none is showing.
    bool CloseEarly();
    // Taps the advert itself.
    bool ClickAdvert();
    // Closes the consent screen with this choice; false when it is not open.
    bool AnswerConsent(ConsentChoice choice);

    // --- state ---
    SlotState slotState(AdFormat format) const { return Slot(format).state; }
    AdFormat showingFormat() const { return _format; }
    // Real seconds left on the advert's countdown (0 when none is showing).
    float remainingSeconds() const { return _showing ? _remaining : 0; }
    int shownCount(AdFormat format) const { return Slot(format).shown; }
    int debuggerOpenCount() const { return _debuggerOpens; }

    void EarlyUpdate(World& world) override;

private:
    struct SlotData {
        SlotState state = SlotState::Empty;
        bool fill = true;
        float loadLeft = 0;
        float duration = 0;
        int shown = 0;
    };
    SlotData& Slot(AdFormat f) { return _slots[static_cast<int>(f)]; }
    const SlotData& Slot(AdFormat f) const { return _slots[static_cast<int>(f)]; }

    void Close(bool watched);
    void BuildOverlay();
    void RefreshCountdown();
    void CloseConsent(ConsentChoice choice);
    void RefreshConsentLabels();

    World& _world;
    std::array<SlotData, 2> _slots;
    DeferredCalls _calls;

    bool _showing = false;
    AdFormat _format = AdFormat::Interstitial;
    float _remaining = 0;
    ShowCallbacks _callbacks;
    Ref<GameObject> _overlay;
    Ref<Text> _countdown;

    bool _consentShowing = false;
    ConsentChoice _consent;
    std::function<void(ConsentChoice)> _consentClosed;
    Ref<GameObject> _consentOverlay;
    Ref<Text> _consentAdsLabel;
    Ref<Text> _consentAnalyticsLabel;

    int _debuggerOpens = 0;
};

}  // namespace engine
