#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Vornik {

// Tells the player how many gems a purchase lacks. The link to the shop is still to come.
class NoGemPopup : public VnBehaviour {
public:
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Button> bClose;

    // Shows the popup; `missingAmount` is the (negative) difference between gems held and price.
    void Init(int missingAmount);

    void Start() override;
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace Vornik
