/*
 * Shows how many gems are lacking and offers a way to the shop's items section. Init moves the
 * popup above the HUD, hands it to the popup queue and fills in the text, while Start wires the
 * two buttons.
 */
#include "game/meta/NoGemPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/flow/PopupQueue.h"
#include "game/meta/MenuShop.h"
#include "game/services/Tr.h"

#include <cstdlib>
#include <string>

namespace Vornik {

void NoGemPopup::Fields(engine::FieldVisitor& v) {
    v("text", text);
    v("bClose", bClose);
    v("bShop", bShop);
    v("menuShop", menuShop);
}

void NoGemPopup::Start() {
    if (engine::Button* b = bClose.Get())
        b->onClick.AddListener(this, [this] { gameObject()->SetActive(false); });
    if (engine::Button* b = bShop.Get())
        b->onClick.AddListener(this, [this] {
            // Hidden first, so the popup does not cover the section it leads to.
            gameObject()->SetActive(false);
            if (MenuShop* shop = menuShop.Get()) shop->OpenMenuItems();
        });
}

void NoGemPopup::Init(int missingAmount) {
    // Under the HUD's parent, after the HUD, so it draws over the tab that asked.
    Game* g = game();
    MenuGame* hud = g ? g->menuGame.Get() : nullptr;
    if (engine::GameObject* above = hud ? hud->gameObject()->parent() : nullptr) {
        gameObject()->SetParent(above, true);
        // The popup is already among the children here, so the last index is the count minus one:
        // 4 of 5.
        gameObject()->SetSiblingIndex(static_cast<int>(above->childCount()) - 1);
    }
    PopupQueue::ShowActivation(*this, gameObject(), PopupPriority::MissingGems);
    // Only the size of the gap is shown: 30 gems against a price of 50 arrive as -20 and read as
    // 20.
    if (engine::Text* t = text.Get())
        t->SetText(Tr(*this, "nogems.need", {std::to_string(std::abs(missingAmount))}));
}

}  // namespace Vornik
