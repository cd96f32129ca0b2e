#include "engine/ui/CanvasGroup.h"

#include "engine/core/FieldVisitor.h"

namespace engine {

void CanvasGroup::Fields(FieldVisitor& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
}

}  // namespace engine
