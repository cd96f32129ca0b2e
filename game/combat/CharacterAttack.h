#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/collection/RarityTier.h"
#include "game/framework/VnBehaviour.h"
#include "game/progression/StatType.h"

#include <string>
#include <vector>

namespace engine {
class Collider;
}

namespace Vornik {

class Character;
class Weapon;
class Zombie;

// The automatic attack of one fighter. In Fight it picks a target among the current step's
// zombies (allies strike the hero's target), starts an attack once the target is within weapon
// range (turning to another zombie in range when the target stays out of it), and deals damage at
// the attack animation's hit event to every zombie near the target.
class CharacterAttack : public VnBehaviour {
public:
    // Not read by the attack: the cooldown comes from the weapon.
    float cooldown = 1;

    bool canAttack() const { return _canAttack; }
    void setCanAttack(bool value) { SetCanAttack(value); }
    Zombie* target() const;
    float attackCooldown() const { return GetAttackCooldown(); }

    virtual void StartCooldown();
    virtual void ResetCooldown();
    // The hit event of the attack animation.
    virtual void InflictDamage();
    virtual void SetCanAttack(bool value) { _canAttack = value; }
    virtual Zombie* GetNearestEnemy() const;
    // Ready, without target.
    virtual void Init();

    void StartAttack();
    void EndAttack();
    void ForceEndAttack();
    void CamShakeMini();
    void CamShakeLight();
    void CamShakeMicro();

    // Hero: damages × weapon multiplier × balance; ally: damages × follower factor, at least 1.
    float GetAttackDamage(bool isMainCharacter) const;
    // The ally damage factor: its default weapon's multipliers × the rarity table at its saved level.
    float GetFollowerAttackMultiplier(const Character& character) const;
    float GetUpgradeMultiplier(StatType statType) const;
    float GetUpgradeMultiplier(StatType statType, RarityTier rarityTier, const std::string& name) const;
    float GetAttackCooldown() const;

    // The ally tables by rarity (Normal .. Nightmare).
    static float AllyAttackBase(RarityTier rarity);
    static float AllyAttackPerLevel(RarityTier rarity);
    // Zombies within this radius of the target take every hit.
    static constexpr float kSplashRadius = 1;
    static constexpr float kMinimumAllyDamage = 1;

    void Wake() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

private:
    Character* hero() const;
    // Another live zombie within the weapon's reach, for a target out of it: the hero's nearest of
    // the step, an ally's the hero's target; null when there is none.
    Zombie* ReachableTarget(const Character& self, const Weapon& weapon) const;

    engine::Ref<Character> _characterParent;
    bool _canAttack = true;
    engine::Ref<Zombie> _target;
    // The target whose death ends the attack, and our listener on it.
    engine::Ref<Zombie> _watched;
    engine::ListenerId _watchListener = 0;
    engine::RoutineHandle _cooldownRoutine;
    std::vector<engine::Collider*> _hits;
};

}  // namespace Vornik
