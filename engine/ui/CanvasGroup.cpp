/*
 * Carries a group's interactable state over to the tints of the buttons under it. Enabling,
 * disabling, a flipped flag or a new scene version all lead to the same pass.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace engine {

void CanvasGroup::Fields(FieldVisitor& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
}

void CanvasGroup::OnEnable() { RetintBelow(); }

void CanvasGroup::OnDisable() { RetintBelow(); }

void CanvasGroup::LateUpdate() {
    if (interactable != _seenInteractable || world().sceneVersion() != _seenScene) RetintBelow();
}

void CanvasGroup::RetintBelow() {
    // Both values are recorded before any button is touched, so a scene change made during the
    // pass still shows up in the next LateUpdate.
    _seenInteractable = interactable;
    _seenScene = world().sceneVersion();
    // Those that were below last time too: a button moved out from under the group changes.
    for (auto& ref : _tinted)
        if (Button* b = ref.Get()) b->RefreshTint();
    _tinted.clear();
    for (Button* b : gameObject()->GetComponentsInChildren<Button>(true)) {
        b->RefreshTint();
        _tinted.emplace_back(b);
    }
}

}  // namespace engine
