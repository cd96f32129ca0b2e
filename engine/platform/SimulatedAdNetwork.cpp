/*
 * Simulates adverts and a consent screen as small state machines advanced by EarlyUpdate. A slot
 * goes from Empty through Loading to Ready; Show empties it again and puts the overlay up, and
 * Close takes the overlay down whether the countdown, the player or a lost screen ended it.
 * Consent runs beside this with its own flag, overlay and callback. Callbacks to the game are
 * never called directly: they are posted to _calls and run from EarlyUpdate.
 */
#include "engine/platform/SimulatedAdNetwork.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Overlays.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace engine {

namespace {

constexpr Rgba kScreenColor{0.05f, 0.06f, 0.1f, 0.97f};
constexpr Rgba kAdvertColor{0.93f, 0.55f, 0.2f, 1};
constexpr Rgba kCloseColor{0.92f, 0.92f, 0.94f, 1};
constexpr Rgba kPanelColor{0.16f, 0.17f, 0.23f, 1};
constexpr Rgba kConfirmColor{0.45f, 0.8f, 0.45f, 1};

// Replaces the first "{0}" only: "Ends in {0} s" with 4 gives "Ends in 4 s". A translation without
// the placeholder comes back unchanged.
std::string WithNumber(std::string pattern, int n) {
    const size_t at = pattern.find("{0}");
    if (at != std::string::npos) pattern.replace(at, 3, std::to_string(n));
    return pattern;
}

}  // namespace

const char* AdFormatName(AdFormat format) {
    return format == AdFormat::Rewarded ? "rewarded" : "interstitial";
}

SimulatedAdNetwork::SimulatedAdNetwork(World& world) : _world(world) {
    // A slot's duration starts at 0, which would end an advert on its first update, so both
    // formats get theirs here.
    Slot(AdFormat::Interstitial).duration = kDefaultInterstitialSeconds;
    Slot(AdFormat::Rewarded).duration = kDefaultRewardedSeconds;
}

void SimulatedAdNetwork::Load(AdFormat format) {
    SlotData& s = Slot(format);
    // Repeated calls are harmless: a load under way keeps its timer and a ready advert stays
    // ready.
    if (s.state != SlotState::Empty) return;
    // Show has already emptied the slot of the advert on screen, so the check above does not cover
    // this case. The next load of that format has to wait until the advert closes.
    if (_showing && _format == format) return;
    s.state = SlotState::Loading;
    s.loadLeft = loadSeconds;
}

void SimulatedAdNetwork::SetFill(AdFormat format, bool fill) {
    // Only the outcome of a load changes. An advert that is already Ready stays so, and a running
    // load reads the flag when its timer runs out.
    Slot(format).fill = fill;
}

void SimulatedAdNetwork::SetReady(AdFormat format, bool ready) {
    SlotData& s = Slot(format);
    s.fill = ready;
    // Ready is reached from any state, without a Load call or the timer. Turning it off while
    // Empty or Loading changes nothing but the fill flag.
    if (ready) {
        s.state = SlotState::Ready;
    } else if (s.state == SlotState::Ready) {
        // The advert "expired": the network goes back to looking for one.
        s.state = SlotState::Loading;
        s.loadLeft = loadSeconds;
    }
}

bool SimulatedAdNetwork::Show(AdFormat format, ShowCallbacks callbacks) {
    SlotData& s = Slot(format);
    // One advert at a time, whatever its format. On refusal the callbacks are dropped and none of
    // them will be called.
    if (_showing || s.state != SlotState::Ready) return false;
    // The advert is used up as soon as it appears, so another Load is needed before this format
    // can show again.
    s.state = SlotState::Empty;
    ++s.shown;
    _showing = true;
    _format = format;
    _remaining = s.duration;
    _callbacks = std::move(callbacks);
    BuildOverlay();
    Log::Info("[Ads] {} advert on screen for {} s", AdFormatName(format), s.duration);
    return true;
}

void SimulatedAdNetwork::BuildOverlay() {
    Platform& p = _world.Service<Platform>();
    GameObject* root = Overlays::CreateScreen(_world, "AdOverlay", kScreenColor);
    _overlay = root;
    const bool rewarded = _format == AdFormat::Rewarded;
    Overlays::AddText(root, "title",
                      rewarded ? p.Text("platform.ad.rewarded", "Rewarded advertisement")
                               : p.Text("platform.ad.interstitial", "Advertisement"),
                      48, {0.05f, 0.86f}, {0.68f, 0.94f})
        ->alignment = TextAnchor::MiddleLeft;
    Button* advert = Overlays::AddButton(
        root, "advert", p.Text("platform.ad.body", "Pocket Orchard: grow, pick, repeat. Play free!"),
        {0.08f, 0.3f}, {0.92f, 0.8f}, kAdvertColor, [this] { ClickAdvert(); });
    // The advert's text is larger than a normal button label and is inset from the edges.
    if (GameObject* label = advert->gameObject()->Find("Text")) {
        label->GetComponent<Text>()->SetFontSize(80);
        label->GetComponent<RectTransform>()->SetAnchors({0.08f, 0.1f}, {0.92f, 0.9f});
    }
    _countdown = Overlays::AddText(root, "countdown", "", 56, {0.1f, 0.18f}, {0.9f, 0.26f});
    Overlays::AddButton(root, "close", p.Text("platform.ad.close", "Close"), {0.72f, 0.87f}, {0.96f, 0.93f},
                        kCloseColor, [this] { CloseEarly(); });
    // The countdown text was created empty; this fills it before the first update.
    RefreshCountdown();
}

void SimulatedAdNetwork::RefreshCountdown() {
    Text* t = _countdown.Get();
    if (!t) return;
    Platform& p = _world.Service<Platform>();
    // Rounded up, so 4.2 seconds left reads 5 and the text shows 0 only once the time is really
    // over.
    const int secs = static_cast<int>(std::ceil(std::max(0.0f, _remaining)));
    t->SetText(_format == AdFormat::Rewarded
                   ? WithNumber(p.Text("platform.ad.reward_in", "Reward in {0} s"), secs)
                   : WithNumber(p.Text("platform.ad.ends_in", "Ends in {0} s"), secs));
}

bool SimulatedAdNetwork::Finish() {
    if (!_showing) return false;
    Close(true);
    return true;
}

bool SimulatedAdNetwork::CloseEarly() {
    if (!_showing) return false;
    Close(false);
    return true;
}

bool SimulatedAdNetwork::ClickAdvert() {
    if (!_showing) return false;
    Log::Info("[Ads] {} advert clicked", AdFormatName(_format));
    // The callback stays in _callbacks, so each further tap reports again. A tap neither closes
    // the advert nor stops the countdown.
    if (_callbacks.onClicked) _calls.Post(_world, _callbacks.onClicked);
    return true;
}

void SimulatedAdNetwork::Close(bool watched) {
    _showing = false;
    // The overlay may be gone already when the scene was torn down; the reference then gives null
    // and only the bookkeeping is left to do.
    if (GameObject* o = _overlay.Get()) _world.Destroy(o);
    _overlay.Reset();
    _countdown.Reset();
    // A reward needs both a rewarded format and a full watch; an interstitial reports false even
    // when it played to its end.
    const bool earned = watched && _format == AdFormat::Rewarded;
    Log::Info("[Ads] {} advert closed{}", AdFormatName(_format),
              _format == AdFormat::Rewarded ? (earned ? ", reward earned" : ", no reward") : "");
    // Taken out before the members are cleared, so the posted call owns its callback and a later
    // Show can store new ones without touching it.
    auto onClosed = std::move(_callbacks.onClosed);
    _callbacks = {};
    if (onClosed) _calls.Post(_world, [onClosed = std::move(onClosed), earned] { onClosed(earned); });
}

void SimulatedAdNetwork::EarlyUpdate(World& world) {
    // Runs before the timers, so a close posted further down waits for a later update. A callback
    // may call Load or Show here, and that new timer already loses this frame's dt below.
    _calls.Run(world);
    const float dt = world.time.unscaledDeltaTime;
    for (SlotData& s : _slots) {
        if (s.state != SlotState::Loading) continue;
        // With loadLeft at 1.5 and frames of 0.5 s, the third update reaches 0 and settles the
        // load. Without fill the wait restarts at loadSeconds and the slot stays Loading.
        s.loadLeft -= dt;
        if (s.loadLeft > 0) continue;
        if (s.fill)
            s.state = SlotState::Ready;
        else
            s.loadLeft = loadSeconds;  // no fill: try again later
    }
    if (_showing) {
        if (!_overlay) {
            // Someone tore the screen down (the scene went away): the advert is over, unwatched.
            Close(false);
            return;
        }
        _remaining -= dt;
        if (_remaining <= 0)
            Close(true);
        else
            RefreshCountdown();
    }
    // A consent screen that vanished with its scene still gets its answer: the switches as they
    // last stood.
    if (_consentShowing && !_consentOverlay) CloseConsent(_consent);
}

// --- consent screen ---

bool SimulatedAdNetwork::ShowConsent(ConsentChoice current, std::function<void(ConsentChoice)> onClosed) {
    if (_consentShowing) return false;
    _consentShowing = true;
    // Working copy that the two switches flip while the screen is open; the caller's value is left
    // alone until the answer is delivered.
    _consent = current;
    _consentClosed = std::move(onClosed);
    Platform& p = _world.Service<Platform>();
    GameObject* root = Overlays::CreateScreen(_world, "ConsentOverlay", {0, 0, 0, 0.8f});
    _consentOverlay = root;
    GameObject* panel = Overlays::AddPanel(root, "panel", {0.06f, 0.25f}, {0.94f, 0.75f}, kPanelColor, 48);
    Overlays::AddText(panel, "title", p.Text("platform.consent.title", "Your privacy"), 72, {0.05f, 0.82f},
                      {0.95f, 0.95f});
    Text* body =
        Overlays::AddText(panel, "body",
                          p.Text("platform.consent.body",
                                 "We use data to show adverts that fit you and to learn how the game is "
                                 "played. You can change this at any time in the settings."),
                          44, {0.07f, 0.55f}, {0.93f, 0.8f});
    body->SetWrap(true);
    // Both switches start with empty labels, since their text depends on the choice.
    // RefreshConsentLabels writes it at the end, once the label references are set.
    Button* ads = Overlays::AddButton(panel, "bAds", "", {0.06f, 0.38f}, {0.94f, 0.5f}, kCloseColor, [this] {
        _consent.personalisedAds = !_consent.personalisedAds;
        RefreshConsentLabels();
    });
    Button* analytics =
        Overlays::AddButton(panel, "bAnalytics", "", {0.1f, 0.24f}, {0.9f, 0.35f}, kCloseColor, [this] {
            _consent.analytics = !_consent.analytics;
            RefreshConsentLabels();
        });
    _consentAdsLabel = ads->gameObject()->Find("Text")->GetComponent<Text>();
    _consentAnalyticsLabel = analytics->gameObject()->Find("Text")->GetComponent<Text>();
    for (Text* label : {_consentAdsLabel.Get(), _consentAnalyticsLabel.Get()}) label->SetFontSize(50);
    Overlays::AddButton(panel, "bConfirm", p.Text("platform.consent.confirm", "Confirm"), {0.25f, 0.05f},
                        {0.75f, 0.16f}, kConfirmColor, [this] { AnswerConsent(_consent); });
    RefreshConsentLabels();
    return true;
}

void SimulatedAdNetwork::RefreshConsentLabels() {
    Platform& p = _world.Service<Platform>();
    const std::string on = p.Text("platform.on", "On"), off = p.Text("platform.off", "Off");
    if (Text* t = _consentAdsLabel.Get())
        t->SetText(p.Text("platform.consent.ads", "Personalised adverts") + ": " +
                   (_consent.personalisedAds ? on : off));
    if (Text* t = _consentAnalyticsLabel.Get())
        t->SetText(p.Text("platform.consent.analytics", "Analytics") + ": " +
                   (_consent.analytics ? on : off));
}

// The driver's choice is passed on as given and overrides whatever the switches show.
bool SimulatedAdNetwork::AnswerConsent(ConsentChoice choice) {
    if (!_consentShowing) return false;
    CloseConsent(choice);
    return true;
}

void SimulatedAdNetwork::CloseConsent(ConsentChoice choice) {
    _consentShowing = false;
    if (GameObject* o = _consentOverlay.Get()) _world.Destroy(o);
    _consentOverlay.Reset();
    Log::Info("[Ads] consent: personalised adverts {}, analytics {}", choice.personalisedAds ? "on" : "off",
              choice.analytics ? "on" : "off");
    // Same hand-over as for adverts: the posted call owns the callback, and the member is free for
    // the next ShowConsent.
    auto onClosed = std::move(_consentClosed);
    _consentClosed = nullptr;
    if (onClosed) _calls.Post(_world, [onClosed = std::move(onClosed), choice] { onClosed(choice); });
}

// Opens no screen; the call is counted and the state of both slots logged.
void SimulatedAdNetwork::OpenMediationDebugger() {
    ++_debuggerOpens;
    Log::Info("[Ads] mediation debugger: interstitial {}, rewarded {}",
              IsReady(AdFormat::Interstitial) ? "ready" : "not ready",
              IsReady(AdFormat::Rewarded) ? "ready" : "not ready");
}

}  // namespace engine
