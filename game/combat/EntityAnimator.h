#pragma once
#include "engine/core/Ref.h"
#include "game/combat/AnimType.h"
#include "game/framework/VnBehaviour.h"

namespace engine {
class Animator;
}

namespace Vornik {

// What game code asks of an animated fighter or zombie: one of six abstract animations. Subclasses
// turn a request into the parameters of the authored state machine; the base only warns, so a
// request a kind of entity does not support shows up in the log instead of failing silently.
class EntityAnimator : public VnBehaviour {
public:
    // Calls the SetAnim_ of that type; any other value does nothing. `id` is a WeaponAnimType for
    // attacks.
    void SetAnim(AnimType animType, bool value, int id = 0);

    virtual void SetAnim_Idle(bool value, int id);
    virtual void SetAnim_Walk(bool value, int id);
    virtual void SetAnim_Attack(bool value, int id);
    virtual void SetAnim_Hit(bool value, int id);
    virtual void SetAnim_Die(bool value, int id);
    virtual void SetAnim_Reset(bool value, int id);
    // The engine animator on this object or below it, found on first use; null (logged) when none.
    virtual engine::Animator* GetAnimator();

    engine::Animator* animator() { return GetAnimator(); }

protected:
    engine::Ref<engine::Animator> _animator;
};

}  // namespace Vornik
