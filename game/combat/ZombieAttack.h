#pragma once
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

namespace Vornik {

class Zombie;

// A zombie's strike at the hero: when the hero is within reach it triggers the attack animation,
// stops walking for good and, at the animation's hit event, damages the hero. Damage grows with
// the saved level (or the challenge level) when the zombie wakes.
class ZombieAttack : public VnBehaviour {
public:
    // The template value is the level-1 base; scaled when the zombie wakes.
    float damages = 1;
    float cooldown = 1;
    float attackRange = 1;
    float damagesPerLevel = 1;

    bool canAttack() const { return _canAttack; }
    void setCanAttack(bool value) { SetCanAttack(value); }

    virtual void Attack();
    virtual void StartCooldown();
    // The hit event of the attack animation.
    virtual void InflictDamage();
    virtual void SetCanAttack(bool value) { _canAttack = value; }

    // Damage after the level scaling of an ordinary zombie (q: the game's growth per hundred levels).
    static float ScaledDamages(float damages, float damagesPerLevel, int level, bool loop, float q);

    void Wake() override;
    void OnEnable() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

private:
    engine::Ref<Zombie> _zombieParent;
    bool _canAttack = false;
};

}  // namespace Vornik
