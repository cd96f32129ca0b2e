/*
 * Shows one of two shop sections at a time and marks its button by colour. Both public openers go
 * through Open, which brings up the shop tab and then switches sections, so a caller outside the
 * panel, such as NoGemPopup, needs a single call.
 */
#include "game/meta/MenuShop.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/flow/Tab.h"

namespace Vornik {

void MenuShop::Fields(engine::FieldVisitor& v) {
    v("categories", categories);
    v("menuSkins", menuSkins);
    v("menuItems", menuItems);
    v("bSkins", bSkins);
    v("bItems", bItems);
}

void MenuShop::Wake() {
    VnBehaviour::Wake();
    // A category with nothing to sell is not shown at all.
    for (const engine::Ref<engine::GameObject>& ref : categories)
        if (engine::GameObject* c = ref.Get(); c && c->childCount() == 0) c->SetActive(false);
}

void MenuShop::Start() {
    if (engine::Button* b = bSkins.Get()) b->onClick.AddListener(this, [this] { OpenMenuSkins(); });
    if (engine::Button* b = bItems.Get()) b->onClick.AddListener(this, [this] { OpenMenuItems(); });
}

void MenuShop::OpenMenuSkins() {
    Open(menuSkins.Get(), bSkins.Get());
}
void MenuShop::OpenMenuItems() {
    Open(menuItems.Get(), bItems.Get());
}

void MenuShop::Open(engine::GameObject* section, engine::Button* button) {
    Game* g = game();
    MenuGame* hud = g ? g->menuGame.Get() : nullptr;
    // The tab is switched only if it exists and is unlocked. Otherwise the section and colours
    // below still change, without bringing the shop to the front.
    if (hud && kShopTab < static_cast<int>(hud->tabs.size()))
        if (Tab* shop = hud->tabs[kShopTab].Get(); shop && !shop->locked()) hud->ActivateTab(shop);
    // Compared by pointer, so a null section hides both.
    for (engine::GameObject* s : {menuSkins.Get(), menuItems.Get()})
        if (s) s->SetActive(s == section);
    for (engine::Button* b : {bSkins.Get(), bItems.Get()})
        if (b)
            if (auto* image = b->gameObject()->GetComponent<engine::UiImage>())
                image->color = b == button ? kSelectedColor : engine::Rgba{1, 1, 1, 1};
}

}  // namespace Vornik
