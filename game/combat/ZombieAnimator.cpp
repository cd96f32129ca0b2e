/*
 * Translates animation requests into animator parameters, reading the sibling Zombie to learn
 * whether it is dead. A missing animator turns each request into a no-op, and death or the
 * no-flinch flag blocks hit reactions.
 */
#include "game/combat/ZombieAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/combat/Zombie.h"

namespace Vornik {

void ZombieAnimator::Fields(engine::FieldVisitor& v) {
    v("noAnimHit", noAnimHit);
}

void ZombieAnimator::Wake() {
    EntityAnimator::Wake();
    _zombieParent = gameObject()->GetComponent<Zombie>();
    if (!ZombieIsDead()) RandomPhase();
}

bool ZombieAnimator::ZombieIsDead() const {
    const Zombie* z = _zombieParent.Get();
    // No Zombie on the object counts as alive.
    return z && z->IsDead();
}

void ZombieAnimator::RandomPhase() {
    if (engine::Animator* a = GetAnimator()) a->SetFloat(kStartCycle, world().random().Range(0.0f, 1.0f));
}

void ZombieAnimator::SetAnim_Idle(bool, int) {
    RandomPhase();
}

void ZombieAnimator::SetAnim_Walk(bool value, int) {
    if (engine::Animator* a = GetAnimator()) a->SetBool(kWalk, value);
}

void ZombieAnimator::SetAnim_Attack(bool value, int) {
    engine::Animator* a = GetAnimator();
    if (!a) return;
    if (!value) {
        a->ResetTrigger(kAttack);
        return;
    }
    SetAnim_Hit(false, 0);
    a->SetTrigger(kAttack);
}

void ZombieAnimator::SetAnim_Hit(bool value, int) {
    // This also skips the reset below, which matters to the death request.
    if (ZombieIsDead() || noAnimHit) return;
    engine::Animator* a = GetAnimator();
    if (!a) return;
    if (value)
        a->SetTrigger(kHit);
    else
        a->ResetTrigger(kHit);
}

void ZombieAnimator::SetAnim_Die(bool, int) {
    engine::Animator* a = GetAnimator();
    if (!a) return;
    a->SetTrigger(kDie);
    // Reset directly, since SetAnim_Hit returns early once the zombie is dead, and Zombie marks
    // itself dead before asking for this animation.
    a->ResetTrigger(kHit);
}

}  // namespace Vornik
