/*
 * Slides the zombie along its parent's x axis while a flag allows it and keeps the walk animation
 * in step: waking starts the animation, and the setter passes later changes of the flag to the
 * animator.
 */
#include "game/combat/ZombieMovement.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/combat/AnimType.h"
#include "game/combat/Zombie.h"
#include "game/combat/ZombieAnimator.h"

namespace Vornik {

void ZombieMovement::Fields(engine::FieldVisitor& v) {
    v("speed", speed);
    v("_canMove", _canMove);
}

void ZombieMovement::Wake() {
    VnBehaviour::Wake();
    _zombieParent = gameObject()->GetComponent<Zombie>();
    if (!_canMove) return;
    // The sibling Zombie may not have woken yet, so look the animator up directly.
    if (ZombieAnimator* a = gameObject()->GetComponent<ZombieAnimator>()) a->SetAnim(AnimType::Walk, true, 0);
}

void ZombieMovement::SetCanMove(bool value) {
    // A repeated value returns early, so a walk already playing is not requested again.
    if (value == _canMove) return;
    _canMove = value;
    if (ZombieAnimator* a = gameObject()->GetComponent<ZombieAnimator>())
        a->SetAnim(AnimType::Walk, value, 0);
}

void ZombieMovement::Update() {
    if (!_canMove) return;
    engine::GameObject* o = gameObject();
    // Scaled by frame time: at speed 1, a 0.02 s frame lowers x by 0.02.
    o->SetLocalPosition(o->localPosition() + engine::Vec3{-speed * world().time.deltaTime, 0, 0});
}

}  // namespace Vornik
