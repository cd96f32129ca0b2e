#include "game/meta/PopupShop.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/flow/Tab.h"

namespace Vornik {

void PopupShop::Fields(engine::FieldVisitor& v) {
    v("bClose", bClose);
    v("bShop", bShop);
}

void PopupShop::Start() {
    if (engine::Button* b = bClose.Get())
        b->onClick.AddListener(this, [this] { gameObject()->SetActive(false); });
    if (engine::Button* b = bShop.Get()) b->onClick.AddListener(this, [this] { OpenShop(); });
}

void PopupShop::OpenShop() {
    Game* g = game();
    MenuGame* hud = g ? g->menuGame.Get() : nullptr;
    if (hud && kShopTab < static_cast<int>(hud->tabs.size()))
        if (Tab* shop = hud->tabs[kShopTab].Get(); shop && !shop->locked()) hud->ActivateTab(shop);
    gameObject()->SetActive(false);
}

}  // namespace Vornik
