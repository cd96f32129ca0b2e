#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/combat/EntityAnimator.h"

namespace Vornik {

class Character;

// Turns a fighter's animation requests into its animator's parameters: "Walk" and "Attack" (bools),
// "AttackType" (int: the weapon family), "AttackSpeed" (float), and the triggers "Die", "Revive" and
// "Reset". Characters have no hit reaction.
class CharacterAnimator : public EntityAnimator {
public:
    static constexpr const char* kWalk = "Walk";
    static constexpr const char* kAttack = "Attack";
    static constexpr const char* kAttackType = "AttackType";
    static constexpr const char* kAttackSpeed = "AttackSpeed";
    static constexpr const char* kDie = "Die";
    static constexpr const char* kRevive = "Revive";
    static constexpr const char* kReset = "Reset";

    // The attack clips by family; their lengths decide whether the attack must play faster.
    engine::TemplateRef _animFist;
    engine::TemplateRef _animMelee;
    engine::TemplateRef _animPistol;
    engine::TemplateRef _animRifle;
    engine::TemplateRef _animShotgun;

    void SetAnim_Idle(bool value, int id) override;
    void SetAnim_Walk(bool value, int id) override;
    // With `value` and a family (id ≥ −1): attack speed and type first. id −2 leaves both alone.
    void SetAnim_Attack(bool value, int id) override;
    void SetAnim_Hit(bool value, int id) override;
    void SetAnim_Die(bool value, int id) override;
    void SetAnim_Reset(bool value, int id) override;
    // When the attack cooldown is shorter than the family's clip, the clip plays at 1 + the player's
    // attack speed; families without a clip leave the speed as it is.
    virtual void SetAttackSpeed(int id);
    void SetAttackID(int id);

    // The clip authored for a weapon family, empty for families without one.
    const engine::TemplateRef* ClipFor(int id) const;

    void Wake() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Ref<Character> _characterParent;
};

}  // namespace Vornik
