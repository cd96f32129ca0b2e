#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "game/framework/VnBehaviour.h"

namespace engine {
class UiImage;
}

namespace Vornik {

// One cell of the board. Its index is its place among the cell container's children.
class Slot : public VnBehaviour, public engine::PointerClickHandler {
public:
    engine::Ref<engine::UiImage> image;

    bool empty() const { return _empty; }
    // Emptying a cell also gives it back its own colour.
    void setEmpty(bool e);
    void ResetColor();
    void SetColor(const engine::Rgba& c);
    engine::Rgba color() const;
    int Index() const;

    void Wake() override;
    void OnPointerClick(engine::PointerEventData& e) override;
    void Fields(engine::FieldVisitor& v) override;

private:
    bool _empty = true;
    engine::Rgba _baseColor;
};

}  // namespace Vornik
