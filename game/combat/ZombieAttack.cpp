/*
 * Drives a zombie's strikes on the hero. Damage is scaled once on waking; after that each update
 * compares the distance to the hero with the range and, when allowed, starts an attack. Starting
 * one closes the _canAttack gate, plays the animation, halts movement and starts the cooldown that
 * reopens the gate. The damage itself is dealt separately by InflictDamage, which is exposed by
 * name.
 */
#include "game/combat/ZombieAttack.h"

#include "engine/core/GameObject.h"
#include "game/combat/AnimType.h"
#include "game/combat/Character.h"
#include "game/combat/Zombie.h"
#include "game/combat/ZombieAnimator.h"
#include "game/combat/ZombieMovement.h"
#include "game/flow/Game.h"
#include "game/framework/DataManager.h"
#include "game/progression/Player.h"

namespace Vornik {

namespace {
constexpr const char* kChallengeLevelPrefix = "Level";
constexpr int kHundred = 100;
constexpr int kLoopLevelOffset = 6;
}  // namespace

void ZombieAttack::Fields(engine::FieldVisitor& v) {
    v("damages", damages);
    v("cooldown", cooldown);
    v("attackRange", attackRange);
    v("damagesPerLevel", damagesPerLevel);
}

void ZombieAttack::Methods(engine::MethodVisitor& v) {
    v("InflictDamage", [this] { InflictDamage(); });
}

float ZombieAttack::ScaledDamages(float damages, float damagesPerLevel, int level, bool loop, float q) {
    const double d =
        static_cast<double>(damages) + static_cast<double>(damagesPerLevel) *
                                           static_cast<double>(loop ? level - kLoopLevelOffset : level - 1);
    // Integer division first, so the bonus moves in whole hundreds: levels 1 to 99 get none. With
    // damages 10, 2 per level, q 0.5 and level 250 outside loop mode, d is 10 + 2 × 249 = 508, k
    // is 2, and the result is 1016.
    const double k = static_cast<double>(level / kHundred);
    return SaturatedFloat(d + d * (static_cast<double>(q) * k));
}

void ZombieAttack::Wake() {
    VnBehaviour::Wake();
    _zombieParent = gameObject()->GetComponent<Zombie>();
    Zombie* z = _zombieParent.Get();
    if (!z) return;
    // Death withdraws an attack trigger still waiting in the animator.
    z->OnZombieDie.AddListener(this, [this](Zombie*) {
        if (Zombie* self = _zombieParent.Get())
            if (ZombieAnimator* a = self->zombieAnimator()) a->SetAnim(AnimType::Attack, false, 0);
    });
    DataManager* d = dataManager();
    // The key is read here, so it must be set before waking. Challenge zombies multiply by their
    // saved level alone: 10 at level 3 becomes 30, and at level 0 it becomes 0.
    if (!z->challengerKey.empty()) {
        damages *= static_cast<float>(
            d ? d->GetIntInRange(kChallengeLevelPrefix + z->challengerKey, 0, 0, INT32_MAX) : 0);
        return;
    }
    Game* g = game();
    damages = ScaledDamages(damages, damagesPerLevel, d ? d->GetLevel() : 1, g && g->GameLoop(),
                            g ? g->purcentageZombDmgPerLoop : 0);
}

void ZombieAttack::OnEnable() {
    _canAttack = true;
}

void ZombieAttack::Update() {
    if (!_canAttack) return;
    Player* p = player();
    Character* hero = p ? p->character.Get() : nullptr;
    if (!hero) return;
    const engine::Vec3 d = gameObject()->position() - hero->gameObject()->position();
    // The range is inclusive and measured over all three axes.
    if (d.Length() <= attackRange) Attack();
}

void ZombieAttack::Attack() {
    // Closed first, so the next update cannot start a second attack during the cooldown.
    SetCanAttack(false);
    Zombie* z = _zombieParent.Get();
    if (z)
        if (ZombieAnimator* a = z->zombieAnimator()) a->SetAnim(AnimType::Attack, true, 0);
    StartCooldown();
    if (z)
        if (ZombieMovement* m = z->zombieMovement()) m->SetCanMove(false);
}

void ZombieAttack::StartCooldown() {
    InvokeCallback(cooldown, [this] {
        Zombie* z = _zombieParent.Get();
        // Checked when the delay ends, not when it starts: a zombie killed in between must not
        // have its attack switched back on.
        if (z && !z->IsDead()) SetCanAttack(true);
    });
}

void ZombieAttack::InflictDamage() {
    Zombie* z = _zombieParent.Get();
    // A zombie that dies between starting its strike and landing it deals nothing.
    if (!z || z->IsDead()) return;
    Player* p = player();
    if (Character* hero = p ? p->character.Get() : nullptr) hero->TakeDamages(damages);
}

}  // namespace Vornik
