/*
 * Routes one animation request to the virtual handler for its type, where a subclass override
 * takes over or the fallback here logs a warning with the object's name. Finding the engine
 * animator is separate: the fallbacks never touch it, so a missing one is reported only when
 * something asks for it.
 */
#include "game/combat/EntityAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Vornik {

void EntityAnimator::SetAnim(AnimType animType, bool value, int id) {
    switch (animType) {
        case AnimType::Idle:
            SetAnim_Idle(value, id);
            break;
        case AnimType::Walk:
            SetAnim_Walk(value, id);
            break;
        case AnimType::Attack:
            SetAnim_Attack(value, id);
            break;
        case AnimType::Hit:
            SetAnim_Hit(value, id);
            break;
        case AnimType::Die:
            SetAnim_Die(value, id);
            break;
        case AnimType::Reset:
            SetAnim_Reset(value, id);
            break;
    }
}

// The value is ignored, so switching an animation off warns just as switching it on does; an
// override that also calls this base version would still log.
void EntityAnimator::SetAnim_Idle(bool, int) {
    engine::Log::Warn("Anim Idle not implemented on {}", gameObject()->name());
}
void EntityAnimator::SetAnim_Walk(bool, int) {
    engine::Log::Warn("Anim Walk not implemented on {}", gameObject()->name());
}
void EntityAnimator::SetAnim_Attack(bool, int) {
    engine::Log::Warn("Anim Attack not implemented on {}", gameObject()->name());
}
void EntityAnimator::SetAnim_Hit(bool, int) {
    engine::Log::Warn("Anim Hit not implemented on {}", gameObject()->name());
}
void EntityAnimator::SetAnim_Die(bool, int) {
    engine::Log::Warn("Anim Die not implemented on {}", gameObject()->name());
}
void EntityAnimator::SetAnim_Reset(bool, int) {
    engine::Log::Warn("Anim Reset not implemented on {}", gameObject()->name());
}

// Only a successful search is remembered: while none is found, each call searches and logs the
// error again.
engine::Animator* EntityAnimator::GetAnimator() {
    if (engine::Animator* a = _animator.Get()) return a;
    engine::Animator* found = gameObject()->GetComponentInChildren<engine::Animator>(true);
    _animator = found;
    if (!found) engine::Log::Error("Cant find Animator on : {}", gameObject()->name());
    return found;
}

}  // namespace Vornik
