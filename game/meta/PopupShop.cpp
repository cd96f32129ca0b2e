#include "game/meta/PopupShop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/flow/Game.h"
#include "game/framework/DataManager.h"
#include "game/framework/ResourcesManager.h"
#include "game/meta/DailyDeals.h"
#include "game/meta/MenuShop.h"
#include "game/meta/ShopOffer.h"

namespace Vornik {

void PopupShop::Fields(engine::FieldVisitor& v) {
    v("bClose", bClose);
    v("bShop", bShop);
    v("menuShop", menuShop);
    v("popupPos", popupPos);
}

void PopupShop::Start() {
    if (engine::Button* b = bClose.Get())
        b->onClick.AddListener(this, [this] { gameObject()->SetActive(false); });
    if (engine::Button* b = bShop.Get()) b->onClick.AddListener(this, [this] { OpenShop(); });
}

void PopupShop::OnEnable() {
    // A player already in the shop needs no offer; it may be made again later.
    if (MenuShop* shop = menuShop.Get(); shop && shop->gameObject()->activeInHierarchy()) {
        gameObject()->SetActive(false);
        if (Game* g = game()) g->popupDisplayed = false;
        return;
    }
    const ResourcesManager* r = resourcesManager();
    const DataManager* d = dataManager();
    engine::GameObject* pos = popupPos.Get();
    if (!r || !pos || r->popups.empty()) return;
    // A random first choice, then the others in turn, skipping offers for what the player owns.
    const MenuShop* shop = menuShop.Get();
    const DailyDeals* deals = shop ? shop->gameObject()->GetComponentInChildren<DailyDeals>(true) : nullptr;
    const auto first = static_cast<size_t>(world().random().Range(0, static_cast<int>(r->popups.size())));
    for (size_t i = 0; i < r->popups.size(); ++i) {
        engine::GameObject* o =
            engine::Templates::Instantiate(world(), r->popups[(first + i) % r->popups.size()], pos);
        const ShopOffer* offer = o ? o->GetComponent<ShopOffer>() : nullptr;
        if (!o || !offer || !d || !offer->PromotesOwned(*d, *r, deals)) return;
        world().Destroy(o);
    }
    // Nothing left worth offering: no offer this time.
    gameObject()->SetActive(false);
}

void PopupShop::OnDisable() {
    // Every picture goes, so offers shown one after the other never pile up.
    if (engine::GameObject* pos = popupPos.Get())
        for (size_t i = 0; i < pos->childCount(); ++i) world().Destroy(pos->child(i));
}

void PopupShop::OpenShop() {
    if (MenuShop* shop = menuShop.Get()) shop->OpenMenuSkins();
    gameObject()->SetActive(false);
}

}  // namespace Vornik
