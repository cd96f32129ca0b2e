#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/combat/EntityAnimator.h"

namespace Vornik {

class Zombie;

// Turns a zombie's animation requests into its animator's parameters: "Walk" (bool), the triggers
// "Attack", "Hit" and "Die", and "StartCycle" (float), a random phase so that the zombies of one
// group do not walk in step.
class ZombieAnimator : public EntityAnimator {
public:
    static constexpr const char* kWalk = "Walk";
    static constexpr const char* kAttack = "Attack";
    static constexpr const char* kHit = "Hit";
    static constexpr const char* kDie = "Die";
    static constexpr const char* kStartCycle = "StartCycle";

    // Suppresses hit reactions (heavy zombies that do not flinch).
    bool noAnimHit = false;

    // A new random phase.
    void SetAnim_Idle(bool value, int id) override;
    void SetAnim_Walk(bool value, int id) override;
    // True clears a pending hit reaction first, so the strike is not swallowed by it.
    void SetAnim_Attack(bool value, int id) override;
    void SetAnim_Hit(bool value, int id) override;
    // Fires "Die" and drops a pending hit, whatever `value` is.
    void SetAnim_Die(bool value, int id) override;

    void Wake() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void RandomPhase();
    bool ZombieIsDead() const;

    engine::Ref<Zombie> _zombieParent;
};

}  // namespace Vornik
