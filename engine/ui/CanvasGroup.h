#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/UiComponent.h"

#include <cstdint>
#include <vector>

namespace engine {

class Button;

// Fades, disables or makes click-through a whole UI subtree at once.
class CanvasGroup : public UiComponent {
public:
    CanvasGroup() : UiComponent(Kind::CanvasGroup) {}
    float alpha = 1;              // multiplies the alpha of everything drawn below
    bool interactable = true;     // false: buttons below read as not interactable
    bool blocksRaycasts = true;   // false: nothing below is hit, the pointer goes through

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    // Buttons tint themselves only when they change: the group re-tints the buttons below it
    // when its interactable flag or the hierarchy around it changed.
    void LateUpdate() override;

private:
    void RetintBelow();

    bool _seenInteractable = true;
    uint64_t _seenScene = 0;
    std::vector<Ref<Button>> _tinted;  // the buttons below at the last re-tint
};

}  // namespace engine
