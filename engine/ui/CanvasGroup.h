#pragma once
#include "engine/ui/UiComponent.h"

namespace engine {

// Fades, disables or makes click-through a whole UI subtree at once.
class CanvasGroup : public UiComponent {
public:
    CanvasGroup() : UiComponent(Kind::CanvasGroup) {}
    float alpha = 1;              // multiplies the alpha of everything drawn below
    bool interactable = true;     // false: buttons below read as not interactable
    bool blocksRaycasts = true;   // false: nothing below is hit, the pointer goes through

    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
