/*
 * Keeps a board cell's empty flag and tint, and clears the merge selection when the cell is
 * clicked. Wake records the image's colour, which emptying the cell later restores.
 */
#include "game/merge/Slot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiImage.h"
#include "game/merge/MergeController.h"

namespace Vornik {

void Slot::Fields(engine::FieldVisitor& v) {
    v("image", image);
}

void Slot::Wake() {
    VnBehaviour::Wake();
    // A tint applied before this point would become the colour that ResetColor returns to.
    if (const engine::UiImage* i = image.Get()) _baseColor = i->color;
}

void Slot::setEmpty(bool e) {
    _empty = e;
    if (e) ResetColor();
}

void Slot::ResetColor() {
    SetColor(_baseColor);
}

void Slot::SetColor(const engine::Rgba& c) {
    if (engine::UiImage* i = image.Get()) i->color = c;
}

engine::Rgba Slot::color() const {
    const engine::UiImage* i = image.Get();
    return i ? i->color : _baseColor;
}

int Slot::Index() const {
    return gameObject()->siblingIndex();
}

void Slot::OnPointerClick(engine::PointerEventData&) {
    if (MergeController* c = MergeController::Instance()) c->Unselect(false);
}

}  // namespace Vornik
