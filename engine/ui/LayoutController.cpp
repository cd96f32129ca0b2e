/*
 * Decides when a layout controller must redo its work, by hashing the state its result depends on
 * and comparing that with the hashes Rebuilt() stored. TakeRebuildNeed() gives the answer and
 * clears the mark that SetDirty() leaves. Enabling and disabling also list or unlist the
 * controller with the UI service and mark the layouts above.
 */
#include "engine/ui/LayoutController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"

#include <cstring>

namespace engine {

RectTransform* LayoutController::rectTransform() const {
    return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
}

// Takes the exact bit pattern, so 0.0 and -0.0 hash differently.
uint64_t LayoutController::Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

uint64_t LayoutController::Signature() const {
    uint64_t h = 0xcbf29ce484222325ull;
    const GameObject* o = gameObject();
    // A new screen size rescales nothing in units but can change stretched sizes.
    h = Mix(h, (uint64_t(uint32_t(world().screen.width)) << 32) | uint32_t(world().screen.height));
    if (const RectTransform* rt = rectTransform()) {
        const Vec2 size = rt->Size();
        h = Mix(h, Bits(size.x));
        h = Mix(h, Bits(size.y));
    }
    for (size_t i = 0; i < o->childCount(); ++i) {
        const GameObject* c = o->child(i);
        // Mix depends on order, so swapping two siblings changes the hash as well as adding or
        // removing one.
        h = Mix(h, (uint64_t{c->Id().index} << 32) | c->Id().generation);
        h = Mix(h, c->activeSelf() ? 1 : 2);
    }
    return h;
}

void LayoutController::SetDirty() {
    _dirty = true;
    if (gameObject()) world().NoteSceneChange();
}

bool LayoutController::TakeRebuildNeed(bool sceneChanged) {
    // The costlier scene signature comes last and is skipped when an earlier test has already
    // decided.
    const bool need = _dirty || FieldSignature() != _fieldSignature || (sceneChanged && Signature() != _signature);
    // Cleared before the rebuild runs, so a mark made during it lasts until the next pass.
    _dirty = false;
    return need;
}

void LayoutController::OnEnable() {
    SetDirty();
    world().Service<UiService>().Register(*this);
    if (gameObject()->parent()) LayoutRebuilder::MarkForRebuild(*gameObject()->parent());
}

void LayoutController::OnDisable() {
    // Only looks the service up: going away is no reason to create one.
    if (UiService* ui = world().FindService<UiService>()) ui->Unregister(*this);
    if (gameObject()->parent()) LayoutRebuilder::MarkForRebuild(*gameObject()->parent());
}

}  // namespace engine
