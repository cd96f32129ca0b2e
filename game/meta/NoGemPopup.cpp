#include "game/meta/NoGemPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <cstdlib>
#include <string>

namespace Vornik {

void NoGemPopup::Fields(engine::FieldVisitor& v) {
    v("text", text);
    v("bClose", bClose);
}

void NoGemPopup::Start() {
    if (engine::Button* b = bClose.Get())
        b->onClick.AddListener(this, [this] { gameObject()->SetActive(false); });
}

void NoGemPopup::Init(int missingAmount) {
    gameObject()->SetActive(true);
    if (engine::Text* t = text.Get())
        t->SetText("You need " + std::to_string(std::abs(missingAmount)) + " more gems!");
}

}  // namespace Vornik
