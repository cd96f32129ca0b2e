/*
 * Translates animation requests for a fighter into parameters on its animator and works out how
 * fast an attack plays. An attack request stores the speed and the weapon family first and raises
 * the attack flag last. The speed draws on the cooldown reported by the fighter's CharacterAttack
 * and on the player's attack speed, both looked up again at each request. Without an animator no
 * parameter is set.
 */
#include "game/combat/CharacterAnimator.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/combat/Character.h"
#include "game/combat/CharacterAttack.h"
#include "game/combat/WeaponAnimType.h"
#include "game/progression/Player.h"

namespace Vornik {

namespace {
// Passed by Reset so that neither the attack speed nor the type changes.
constexpr int kKeepAttackType = -2;
constexpr int kLowestFamily = static_cast<int>(WeaponAnimType::Fist);
}  // namespace

void CharacterAnimator::Fields(engine::FieldVisitor& v) {
    v("_animFist", _animFist);
    v("_animMelee", _animMelee);
    v("_animPistol", _animPistol);
    v("_animRifle", _animRifle);
    v("_animShotgun", _animShotgun);
}

void CharacterAnimator::Wake() {
    EntityAnimator::Wake();
    _characterParent = gameObject()->GetComponent<Character>();
}

// The revive trigger depends on the fighter still being marked dead, so a revival has to request
// idle before that mark is cleared.
void CharacterAnimator::SetAnim_Idle(bool, int) {
    engine::Animator* a = GetAnimator();
    if (!a) return;
    if (Character* c = _characterParent.Get(); c && c->isDead()) a->SetTrigger(kRevive);
    a->SetBool(kAttack, false);
    a->SetBool(kWalk, false);
}

void CharacterAnimator::SetAnim_Walk(bool value, int) {
    if (engine::Animator* a = GetAnimator()) a->SetBool(kWalk, value);
}

// The flag is set last so that a transition into the attack already finds the matching family and
// speed. Lowering it touches neither, whatever id is passed.
void CharacterAnimator::SetAnim_Attack(bool value, int id) {
    if (value && id >= kLowestFamily) {
        SetAttackSpeed(id);
        SetAttackID(id);
    }
    if (engine::Animator* a = GetAnimator()) a->SetBool(kAttack, value);
}

void CharacterAnimator::SetAnim_Hit(bool, int) {}

void CharacterAnimator::SetAnim_Die(bool value, int) {
    engine::Animator* a = GetAnimator();
    if (!a) return;
    if (value)
        a->SetTrigger(kDie);
    else
        a->ResetTrigger(kDie);
}

// The other requests are withdrawn first, including a Die trigger not yet consumed, which could
// otherwise still fire after the reset.
void CharacterAnimator::SetAnim_Reset(bool value, int) {
    SetAnim_Walk(false, 0);
    SetAnim_Attack(false, kKeepAttackType);
    SetAnim_Hit(false, 0);
    SetAnim_Die(false, 0);
    engine::Animator* a = GetAnimator();
    if (!a) return;
    if (value)
        a->SetTrigger(kReset);
    else
        a->ResetTrigger(kReset);
}

// The result points at a member, so it is valid only as long as this animator. A listed family may
// still have an empty reference, which is why SetAttackSpeed tests for both null and empty.
const engine::TemplateRef* CharacterAnimator::ClipFor(int id) const {
    switch (static_cast<WeaponAnimType>(id)) {
        case WeaponAnimType::Fist:
            return &_animFist;
        case WeaponAnimType::Melee:
            return &_animMelee;
        case WeaponAnimType::Shotgun:
            return &_animShotgun;
        case WeaponAnimType::Pistol:
            return &_animPistol;
        case WeaponAnimType::Rifle:
            return &_animRifle;
        default:
            return nullptr;
    }
}

void CharacterAnimator::SetAttackSpeed(int id) {
    const engine::TemplateRef* clipRef = ClipFor(id);
    if (!clipRef || clipRef->IsEmpty()) return;
    std::string error;
    const auto clip = engine::AnimationClip::Load(world(), clipRef->path, error);
    if (!clip) {
        engine::Log::Error("{}: attack clip {} cannot be read: {}", gameObject()->name(), clipRef->path,
                           error);
        return;
    }
    const Character* c = _characterParent.Get();
    const CharacterAttack* attack = c ? c->characterAttack() : nullptr;
    const Player* p = player();
    if (!attack || !p) return;
    // The parameter is a factor on normal speed: a player attack speed of 0.5 gives 1.5.
    if (attack->attackCooldown() < clip->length)
        if (engine::Animator* a = GetAnimator()) a->SetFloat(kAttackSpeed, p->attackSpeed + 1);
}

void CharacterAnimator::SetAttackID(int id) {
    if (engine::Animator* a = GetAnimator()) a->SetInteger(kAttackType, id);
}

}  // namespace Vornik
