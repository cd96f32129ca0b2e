/*
 * Enabling the screen asks for the Playing state at once, while the play button asks for the same
 * state only through AfterInterstitial. Each frame it also drives the connection check through the
 * services object, which is fetched anew and may be null.
 */
#include "game/flow/MenuHome.h"

#include "engine/ui/Button.h"
#include "game/flow/Game.h"
#include "game/services/AdsManager.h"
#include "game/services/NoInternetManager.h"
#include "game/services/SettingManager.h"
#include "game/services/VnManager.h"

namespace Vornik {

void MenuHome::Fields(engine::FieldVisitor& v) {
    v("bPlay", bPlay);
    v("bSetting", bSetting);
}

void MenuHome::Start() {
    if (engine::Button* b = bPlay.Get())
        b->onClick.AddListener(this, [this] {
            AfterInterstitial([this] {
                if (Game* g = game()) g->setState(Game::States::Playing);
            });
        });
    if (engine::Button* b = bSetting.Get())
        b->onClick.AddListener(this, [this] {
            Toolbelt::VnManager* services = vnManager();
            if (Toolbelt::SettingManager* s = services ? services->settingManager() : nullptr) s->Show();
        });
}

void MenuHome::OnEnable() {
    if (Game* g = game()) g->setState(Game::States::Playing);
}

void MenuHome::LateUpdate() {
    Toolbelt::VnManager* services = vnManager();
    if (!services) return;
    Toolbelt::AdsManager* ads = services->adsManager();
    // Returning here skips the check for the whole frame; it resumes on the first frame with no
    // interstitial or rewarded advert visible.
    if (ads && ads->IsInterstitialOrRewardedVisible()) return;
    if (Toolbelt::NoInternetManager* n = services->noInternetManager()) n->CheckInternet();
}

}  // namespace Vornik
