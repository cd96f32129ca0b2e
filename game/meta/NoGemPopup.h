#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Vornik {

class MenuShop;

// Tells the player how many gems a purchase lacks, drawn above the HUD; `bShop` leads to the shop's
// deals.
class NoGemPopup : public VnBehaviour {
public:
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Button> bClose;
    engine::Ref<engine::Button> bShop;
    engine::Ref<MenuShop> menuShop;

    // Shows the popup; `missingAmount` is the (negative) difference between gems held and price.
    void Init(int missingAmount);

    void Start() override;
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace Vornik
