/*
 * Shows and hides a menu by switching its object on and off, and gives derived menus two closing
 * helpers: one runs an action behind an advert, the other decides whether to offer the shop. The
 * offer combines the run count and the already-shown flag held by Game with the tab flag in the
 * saved data.
 */
#include "game/flow/AMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/framework/DataManager.h"
#include "game/services/AdsManager.h"
#include "game/services/VnManager.h"

namespace Vornik {

namespace {
constexpr const char* kShopTabFlag = "TabShop";
constexpr int kShopOfferRenewedAtGame = 50;
}  // namespace

void AMenu::Display() {
    gameObject()->SetActive(true);
}

void AMenu::Hide() {
    gameObject()->SetActive(false);
}

void AMenu::Back() {
    Hide();
}

void AMenu::Methods(engine::MethodVisitor& v) {
    v("Display", [this] { Display(); });
    v("Hide", [this] { Hide(); });
}

void AMenu::AfterInterstitial(std::function<void()> action) {
    Toolbelt::VnManager* services = vnManager();
    Toolbelt::AdsManager* ads = services ? services->adsManager() : nullptr;
    if (ads)
        ads->ShowInterstitial(std::move(action));
    else
        action();
}

void AMenu::OfferShopPopUp(int moreGamesThan, bool levelAllows) {
    Game* g = game();
    // Not while the scene is torn down: menus are disabled then too.
    if (!g || isQuitting || world().quitting()) return;
    // Cleared before the test below, so an offer made at run 5 does not block one at run 50.
    if (g->NbOfGames == kShopOfferRenewedAtGame) g->popupDisplayed = false;
    DataManager* d = dataManager();
    // The run count must exceed the limit: with 3, run 4 is the first that can offer.
    if (!d || !levelAllows || g->NbOfGames <= moreGamesThan || !d->GetBool(kShopTabFlag) || g->popupDisplayed)
        return;
    g->popupDisplayed = true;
    if (MenuGame* hud = g->menuGame.Get()) hud->OpenPopUpShop();
}

}  // namespace Vornik
