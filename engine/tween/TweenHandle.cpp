/*
 * Turns a stored id back into a tween by searching the live services afresh on each call, so a
 * handle holds no pointer.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/Tweens.h"

namespace engine {
namespace {

Tween* FindTween(uint64_t id) {
    for (Tweens* s : Tweens::All())
        if (Tween* t = s->Find(id)) return t;
    return nullptr;
}

}  // namespace

bool TweenHandle::IsActive() const {
    const Tween* t = FindTween(id);
    return t && t->IsActive();
}

void TweenHandle::Kill(bool complete) const {
    if (Tween* t = FindTween(id)) t->Kill(complete);
}

}  // namespace engine
