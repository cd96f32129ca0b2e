/*
 * Requests adverts from the network, holds the game still while one shows, and hands the result to
 * the waiting callback. A rewarded advert goes from ShowRewarded straight to the network and ends
 * in OnRewardedClosed; an interstitial may first wait in a routine, then goes through
 * ShowInterstitialNow and ends in OnInterstitialClosed. The visible and pending states keep the
 * two kinds from overlapping, and Update counts down the pause between interstitials. Each ending
 * restores the state first and calls the callback last.
 */
#include "game/services/AdsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/framework/TimeManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/RateManager.h"
#include "game/services/SoundManager.h"
#include "game/services/ToolbeltLog.h"
#include "game/services/VnDataManager.h"
#include "game/services/VnManager.h"

namespace Vornik::Toolbelt {

engine::AdNetwork& AdsManager::Network() const {
    return world().Service<engine::Platform>().ads();
}

void AdsManager::Wake() {
    BaseManager::Wake();
    SetLoader(false);
    Network().Load(engine::AdFormat::Interstitial);
    Network().Load(engine::AdFormat::Rewarded);
}

void AdsManager::Update() {
    // Stops at exactly 0, the value ShowInterstitial takes as no pause left: 0.01 seconds with a
    // frame of 0.016 gives 0.
    _interstitialPause = std::max(0.0f, _interstitialPause - world().time.deltaTime);
    // The network ignores a load while one is loaded, loading or on screen, so asking every frame
    // keeps both formats stocked after a failed load or a show.
    Network().Load(engine::AdFormat::Interstitial);
    Network().Load(engine::AdFormat::Rewarded);
}

void AdsManager::Report(const char* event) {
    VnManager* m = vnManager();
    // The analytics event does not depend on the log settings, which decide only about the line
    // below.
    if (AnalyticsManager* a = m ? m->analyticsManager() : nullptr) a->OnAdEvent(event);
    if (m && (m->vnConfig.AdsDebugLog || (m->vnConfig.activeLogs & VnConfig::AdMediation)))
        ToolbeltLog(std::string("Ads : ") + event);
}

void AdsManager::Freeze() {
    // The flag makes repeated calls harmless and ties Unfreeze to an earlier Freeze, so it does
    // not lift a pause that this component never set.
    if (_frozen) return;
    _frozen = true;
    TimeManager::SetPaused(true);
    if (VnManager* m = vnManager(); m && m->soundManager()) m->soundManager()->PauseMusic();
}

void AdsManager::Unfreeze() {
    if (!_frozen) return;
    _frozen = false;
    TimeManager::SetPaused(false);
    if (VnManager* m = vnManager(); m && m->soundManager()) m->soundManager()->UnPauseMusic();
}

void AdsManager::SetLoader(bool shown) {
    if (engine::GameObject* o = loader.Get()) o->SetActive(shown);
}

bool AdsManager::IsRewardBasedVideo() const {
    // A waiting interstitial counts as well: it is not visible yet, but a rewarded advert started
    // now could still be up when its delay ends.
    return !IsInterstitialOrRewardedVisible() && !_interstitialPending &&
           Network().IsReady(engine::AdFormat::Rewarded);
}

bool AdsManager::ShowRewarded(std::function<void(bool)> action) {
    if (!IsRewardBasedVideo()) {
        if (action) action(false);
        return false;
    }
    Freeze();
    _visible = Visible::Rewarded;
    // The state and the callback are in place before Show, because the close handler works from
    // them.
    _rewardedAction = std::move(action);
    // The network may keep the handlers longer than this component lives; through the reference
    // they then do nothing.
    engine::Ref<AdsManager> self(this);
    const bool shown = Network().Show(engine::AdFormat::Rewarded, {.onClicked =
                                                                       [self] {
                                                                           if (AdsManager* a = self.Get())
                                                                               a->Report("rewarded_click");
                                                                       },
                                                                   .onClosed =
                                                                       [self](bool earned) {
                                                                           if (AdsManager* a = self.Get())
                                                                               a->OnRewardedClosed(earned);
                                                                       }});
    if (!shown) {
        // Ready a moment ago, refused now: the caller still gets its one answer.
        _visible = Visible::None;
        Unfreeze();
        // Moved out before the call, so a callback that asks for another advert can store its own
        // without this code clearing it. The explicit null is needed because a moved-from function
        // is not guaranteed to be empty.
        auto a = std::move(_rewardedAction);
        _rewardedAction = nullptr;
        if (a) a(false);
        return false;
    }
    Report("rewarded_show");
    // Reached only after the network accepted the show, so refused requests are not counted.
    if (VnManager* m = vnManager(); m && m->dataManager()) m->dataManager()->IncrementRewardedsNb();
    return true;
}

void AdsManager::OnRewardedClosed(bool earned) {
    _visible = Visible::None;
    // The game runs again before the callback, which can therefore start another advert and freeze
    // it anew.
    Unfreeze();
    Network().Load(engine::AdFormat::Rewarded);
    auto a = std::move(_rewardedAction);
    _rewardedAction = nullptr;
    if (a) a(earned);
}

bool AdsManager::ShowInterstitial(std::function<void()> action, float delai, bool force) {
    const VnManager* m = vnManager();
    const bool enabled = !m || m->vnConfig.InterstitialEnabled;
    const RateManager* rate = m ? m->rateManager() : nullptr;
    // Forcing lifts only the pause. With 40 seconds left a forced request can pass, but it is
    // still refused at the first chance, while the rating prompt shows, or when no advert is
    // ready.
    const bool may = _canDisplayInterstitial && enabled && (_interstitialPause <= 0 || force) &&
                     !(rate && rate->IsShowing()) && !IsInterstitialOrRewardedVisible() &&
                     !_interstitialPending && Network().IsReady(engine::AdFormat::Interstitial);
    if (!may) {
        // Any refusal, whatever its reason, uses up the passed-over first chance.
        _canDisplayInterstitial = true;
        if (action) action();
        return false;
    }
    // The default of −1 shows no loader and does not wait, 0 shows the loader and goes on at once,
    // and 2 shows it for two seconds first.
    if (delai >= 0) SetLoader(true);
    // The music stops already here, while the game itself keeps running until ShowInterstitialNow
    // freezes it.
    if (VnManager* f = vnManager(); f && f->soundManager()) f->soundManager()->PauseMusic();
    _interstitialAction = std::move(action);
    if (delai > 0) {
        // Blocks further interstitials and rewarded adverts during the wait, when _visible is
        // still None.
        _interstitialPending = true;
        _pendingShow = StartRoutine(engine::Routines::Delay(
            delai, [this] { ShowInterstitialNow(); }, true));
    } else {
        ShowInterstitialNow();
    }
    return true;
}

void AdsManager::ShowInterstitialNow() {
    _interstitialPending = false;
    _pendingShow = {};
    // Comes before Show even though the network may refuse: Unfreeze resumes the music only after
    // a Freeze, and the music has been stopped since ShowInterstitial.
    Freeze();
    _visible = Visible::Interstitial;
    engine::Ref<AdsManager> self(this);
    const bool shown =
        Network().Show(engine::AdFormat::Interstitial, {.onClicked =
                                                            [self] {
                                                                if (AdsManager* a = self.Get())
                                                                    a->Report("interstitial_click");
                                                            },
                                                        .onClosed =
                                                            [self](bool) {
                                                                if (AdsManager* a = self.Get())
                                                                    a->OnInterstitialClosed();
                                                            }});
    if (!shown) {
        // The advert went away during the delay: nothing is shown, and no pause is owed.
        _visible = Visible::None;
        SetLoader(false);
        Unfreeze();
        auto a = std::move(_interstitialAction);
        _interstitialAction = nullptr;
        if (a) a();
        return;
    }
    Report("interstitial_show");
    if (VnManager* m = vnManager(); m && m->dataManager()) m->dataManager()->IncrementInterstitialsNb();
}

void AdsManager::OnInterstitialClosed() {
    _visible = Visible::None;
    SetLoader(false);
    Unfreeze();
    Network().Load(engine::AdFormat::Interstitial);
    const VnManager* m = vnManager();
    // The pause runs from the close, not from the show, and is set before the callback, so an
    // unforced request made inside the callback is refused while the interval is above 0. Without
    // a manager there is no pause.
    _interstitialPause = m ? m->vnConfig.InterstitialInterval : 0;
    auto a = std::move(_interstitialAction);
    _interstitialAction = nullptr;
    if (a) a();
}

void AdsManager::OnDisable() {
    // Hiding the component drops the delay's routine; the interstitial it was waiting for will not
    // come, but its caller must still hear back once.
    if (!_interstitialPending || world().quitting()) return;
    // Only the waiting stage is undone here; an advert already on screen is left to its close
    // handler.
    _interstitialPending = false;
    StopRoutine(_pendingShow);
    _pendingShow = {};
    SetLoader(false);
    // The music is resumed directly because Freeze has not run yet during the delay, so Unfreeze
    // would return without doing anything.
    if (VnManager* f = vnManager(); f && f->soundManager()) f->soundManager()->UnPauseMusic();
    auto a = std::move(_interstitialAction);
    _interstitialAction = nullptr;
    if (a) a();
}

void AdsManager::OnDestroyNotQuitting() {
    // An advert may still be on screen; its close will find this component gone, so give the
    // game its time back now.
    if (_frozen) {
        _frozen = false;
        TimeManager::SetPaused(false);
    }
}

void AdsManager::DisplayGDPR() {
    VnManager* m = vnManager();
    VnDataManager* d = m ? m->dataManager() : nullptr;
    // Without a data store the screen opens with both choices on.
    const engine::ConsentChoice current{d ? d->GetGdprAds() : true, d ? d->GetGdprAnalytics() : true};
    Network().ShowConsent(current, [](engine::ConsentChoice choice) {
        // The manager is looked up again when the answer arrives, so the callback needs nothing
        // from this component; if the manager is gone, the choice is not stored.
        VnManager* f = VnManager::instance.Get();
        if (VnDataManager* data = f ? f->dataManager() : nullptr) {
            data->SetGdprAds(choice.personalisedAds);
            data->SetGdprAnalytics(choice.analytics);
        }
    });
}

void AdsManager::OpenMediationDebugger() {
    Network().OpenMediationDebugger();
}

}  // namespace Vornik::Toolbelt
