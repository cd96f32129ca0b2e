/*
 * Gives drawable elements their rect lookups, which fall back to null or a default rect without an
 * object, and visits their common fields.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiWalk.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
}

// Worked out from the object on each call, not stored here.
Rect Graphic::ScreenRect() const {
    return gameObject() ? UiWalk::StateOf(*gameObject()).rect : Rect{};
}

void Graphic::GraphicFields(FieldVisitor& v) {
    v("color", color);
    v("raycastTarget", raycastTarget);
}

}  // namespace engine
