/*
 * Runs a fighter's attack as a loop between the per-frame update and the attack animation. Update
 * finds a target and starts the attack, which blocks further attacks, starts the cooldown and
 * raises the animation. The animation's hit event then calls InflictDamage, which strikes the
 * zombies around the target. The block is lifted when the cooldown ends, or early when the target
 * dies or another weapon is equipped. Allies take their target from the hero's CharacterAttack, so
 * without a hero they find none.
 */
#include "game/combat/CharacterAttack.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "game/combat/AnimType.h"
#include "game/combat/Character.h"
#include "game/combat/CharacterAnimator.h"
#include "game/combat/CharacterState.h"
#include "game/combat/Weapon.h"
#include "game/combat/Zombie.h"
#include "game/flow/Cam.h"
#include "game/flow/Game.h"
#include "game/framework/DataManager.h"
#include "game/level/CharacterMovement.h"
#include "game/level/Map.h"
#include "game/level/MapStep.h"
#include "game/progression/Player.h"

#include <algorithm>
#include <limits>

namespace Vornik {

namespace {

const uint32_t kEnemyMask = engine::LayerBit(engine::LayerFromName("Enemy"));

// Ally damage factor by rarity (Normal .. Nightmare): base + perLevel × the ally's saved level.
constexpr float kAllyBase[] = {0.1f, 0.15f, 0.3f, 0.5f, 0.75f};
constexpr float kAllyPerLevel[] = {0.02f, 0.03f, 0.07f, 0.1f, 0.13f};

// Both tables have five entries and are indexed by the tier, so this test keeps the index inside
// them. A further tier needs an entry in each table and a higher limit here.
bool IsTier(RarityTier r) {
    return static_cast<int>(r) >= 0 && static_cast<int>(r) < 5;
}

// A zombie made of several colliders still takes one hit, where its first collider came. Sorted
// rather than searched: a splash on a crowd strikes hundreds at once.
void KeepFirstOfEach(std::vector<Zombie*>& struck) {
    static std::vector<Zombie*> sorted;  // scratch: the game runs on one thread
    sorted.assign(struck.begin(), struck.end());
    std::sort(sorted.begin(), sorted.end());
    // Without duplicates the list is already right, and the bookkeeping below is skipped.
    if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) return;
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // One mark per distinct zombie, found by its place in the sorted list. For struck B, A, B the
    // first B and the A are moved to the front, the second B finds its mark set, and the list is
    // cut to B, A. Writing into struck while reading it works because kept never runs ahead of the
    // read position.
    std::vector<char> taken(sorted.size(), 0);
    size_t kept = 0;
    for (Zombie* z : struck) {
        const size_t i =
            static_cast<size_t>(std::lower_bound(sorted.begin(), sorted.end(), z) - sorted.begin());
        if (taken[i]) continue;
        taken[i] = 1;
        struck[kept++] = z;
    }
    struck.resize(kept);
}

}  // namespace

float CharacterAttack::AllyAttackBase(RarityTier r) {
    return IsTier(r) ? kAllyBase[static_cast<int>(r)] : 0;
}
float CharacterAttack::AllyAttackPerLevel(RarityTier r) {
    return IsTier(r) ? kAllyPerLevel[static_cast<int>(r)] : 0;
}

void CharacterAttack::Fields(engine::FieldVisitor& v) {
    v("cooldown", cooldown);
}

void CharacterAttack::Methods(engine::MethodVisitor& v) {
    v("InflictDamage", [this] { InflictDamage(); });
    v("EndAttack", [this] { EndAttack(); });
    v("CamShakeMini", [this] { CamShakeMini(); });
    v("CamShakeLight", [this] { CamShakeLight(); });
    v("CamShakeMicro", [this] { CamShakeMicro(); });
}

Zombie* CharacterAttack::target() const {
    return _target.Get();
}

Character* CharacterAttack::hero() const {
    Player* p = player();
    return p ? p->character.Get() : nullptr;
}

// A weapon change cuts off the running attack and makes the fighter ready at once, so the old
// weapon's cooldown does not delay the new one.
void CharacterAttack::Wake() {
    VnBehaviour::Wake();
    _characterParent = gameObject()->GetComponent<Character>();
    if (Character* c = _characterParent.Get())
        c->OnEquipWeapon.AddListener(this, [this] { ForceEndAttack(); });
}

void CharacterAttack::Init() {
    SetCanAttack(true);
    _target.Reset();
}

// Choosing a first target and attacking it take separate updates: a missing or dead target is
// replaced and the method returns, so range is checked on a later call. A target that is alive but
// out of reach is swapped within the same call, because ReachableTarget has already checked the
// range.
void CharacterAttack::Update() {
    Character* self = _characterParent.Get();
    if (!self || self->state() != CharacterState::Fight) return;
    Weapon* weapon = self->GetWeapon();
    if (!weapon || !_canAttack) return;
    Zombie* t = _target.Get();
    if (!t || t->IsDead()) {
        if (self->isMainCharacter) {
            _target = GetNearestEnemy();
        } else {
            Character* h = hero();
            CharacterAttack* heroAttack = h ? h->characterAttack() : nullptr;
            _target = heroAttack ? heroAttack->target() : nullptr;
        }
        return;
    }
    // Reach is compared with the zombie's x position itself, not with its distance from the
    // fighter. With a range of 3, a zombie at x 2.5 can be attacked and one at 3.5 cannot.
    if (t->gameObject()->position().x > weapon->attackRange) {
        // A target that stopped out of reach (a ranged zombie keeps its distance) would hold the
        // fighter still while others strike it: one in reach is fought instead.
        t = ReachableTarget(*self, *weapon);
        if (!t) return;
        _target = t;
    }
    StartAttack();
}

Zombie* CharacterAttack::ReachableTarget(const Character& self, const Weapon& weapon) const {
    Zombie* other = nullptr;
    if (self.isMainCharacter) {
        other = GetNearestEnemy();
    } else {
        Character* h = hero();
        CharacterAttack* heroAttack = h ? h->characterAttack() : nullptr;
        other = heroAttack ? heroAttack->target() : nullptr;
    }
    if (!other || other->IsDead() || other->gameObject()->position().x > weapon.attackRange) return nullptr;
    return other;
}

// Nearest means the smallest x among the living zombies of the hero's next step, the same measure
// the range check uses. On equal x the earlier one in the list wins. The result is null without a
// hero, a step or a living zombie.
Zombie* CharacterAttack::GetNearestEnemy() const {
    Character* h = hero();
    CharacterMovement* m = h ? h->characterMovement() : nullptr;
    MapStep* step = m ? m->nextStep() : nullptr;
    if (!step) return nullptr;
    Zombie* best = nullptr;
    float bestX = std::numeric_limits<float>::infinity();
    for (const engine::Ref<Zombie>& ref : step->ListZombies()) {
        Zombie* z = ref.Get();
        if (!z || z->IsDead()) continue;
        const float x = z->gameObject()->position().x;
        if (!best || x < bestX) {
            best = z;
            bestX = x;
        }
    }
    return best;
}

// The block is set before the cooldown starts, since the cooldown's callback is what lifts it
// again. Allies do not attack once the hero is dead or gone, and they return before anything is
// changed.
void CharacterAttack::StartAttack() {
    Character* self = _characterParent.Get();
    if (!self) return;
    if (!self->isMainCharacter) {
        Character* h = hero();
        if (!h || h->isDead()) return;
    }
    SetCanAttack(false);
    StartCooldown();
    if (Game* g = game())
        if (Map* m = g->map()) m->ChangeSpeed(0);
    Weapon* weapon = self->GetWeapon();
    if (CharacterAnimator* a = self->characterAnimator())
        a->SetAnim(AnimType::Attack, true, weapon ? static_cast<int>(weapon->animTypeID) : 0);

    // One subscription at a time: the target's death ends the attack. The hero starts an attack
    // nearly every frame, so an existing subscription to the same target is kept rather than
    // replaced (a removed listener stays in the zombie's list until the event is next raised).
    Zombie* t = _target.Get();
    if (_watched.Get() == t && _watchListener != 0) return;
    // A zombie that no longer exists gives null here, so there is nothing to unsubscribe from.
    // Listener id 0 stands for no subscription.
    if (Zombie* old = _watched.Get()) old->OnZombieDie.RemoveListener(_watchListener);
    _watched.Reset();
    _watchListener = 0;
    if (t) {
        _watched = t;
        _watchListener = t->OnZombieDie.AddListener(this, [this](Zombie*) { ForceEndAttack(); });
    }
}

void CharacterAttack::StartCooldown() {
    Character* self = _characterParent.Get();
    if (!self || !self->equippedWeapon()) return;
    // The computed cooldown can be negative, so the delay is held at 0 or more.
    _cooldownRoutine = InvokeCallback(std::max(0.0f, GetAttackCooldown()), [this] { ResetCooldown(); });
}

// A cooldown that runs out after the fighter's death leaves it blocked; Init or setCanAttack can
// make it ready again.
void CharacterAttack::ResetCooldown() {
    Character* self = _characterParent.Get();
    if (self && !self->isDead()) SetCanAttack(true);
}

void CharacterAttack::EndAttack() {
    Character* self = _characterParent.Get();
    CharacterAnimator* a = self ? self->characterAnimator() : nullptr;
    if (!a) return;
    a->SetAnim(AnimType::Attack, false, 0);
    a->SetAnim(AnimType::Idle, true, 0);
}

// The animation is ended first, then the block is lifted without waiting for the cooldown. A dead
// fighter stays blocked, because ResetCooldown checks for that.
void CharacterAttack::ForceEndAttack() {
    EndAttack();
    ResetCooldown();
}

void CharacterAttack::InflictDamage() {
    Character* self = _characterParent.Get();
    Zombie* t = _target.Get();
    if (!self || self->isDead() || !t) return;
    Weapon* weapon = self->equippedWeapon();
    if (!weapon) return;
    // A hit event left over from another weapon's animation deals nothing.
    CharacterAnimator* ca = self->characterAnimator();
    engine::Animator* animator = ca ? ca->GetAnimator() : nullptr;
    // The animator's AttackType was set when the attack started, so it tells which weapon family
    // the event belongs to.
    if (!animator || animator->GetInteger("AttackType") != static_cast<int>(weapon->animTypeID)) return;

    const engine::Vec3 at = t->gameObject()->position();
    world().Service<engine::Physics>().OverlapCircle(at.XY(), kSplashRadius, kEnemyMask, _hits);
    weapon->OnInflictDamage(self, t);
    const float damage = GetAttackDamage(self->isMainCharacter);
    // The zombies are gathered in a local list before any damage is dealt, because a death during
    // the loop calls back into ForceEndAttack through the listener.
    std::vector<Zombie*> struck;
    for (engine::Collider* c : _hits)
        if (Zombie* z = c->gameObject()->GetComponentInParent<Zombie>()) struck.push_back(z);
    KeepFirstOfEach(struck);
    if (!struck.empty()) Cue(weapon->HitCue());
    for (Zombie* z : struck) z->TakeDamages(damage);
}

// Without a player the base damage is 0, which gives the hero 0 and an ally the minimum. Without a
// fighter the result is 0 for both.
float CharacterAttack::GetAttackDamage(bool isMainCharacter) const {
    Player* p = player();
    const float d = p ? p->damages : 0;
    Character* self = _characterParent.Get();
    if (!self) return 0;
    if (isMainCharacter) {
        Weapon* w = self->equippedWeapon();
        // Products of large late-game factors saturate rather than become infinite.
        return w ? SaturatedFloat(static_cast<double>(d) * w->GetDamageMultiplier() * w->balanceMultiplier)
                 : d;
    }
    // With player damages of 100 and a follower factor of 0.3 an ally deals 30. With damages of 2
    // the product is 0.6 and is raised to 1.
    return std::max(kMinimumAllyDamage,
                    SaturatedFloat(static_cast<double>(d) * GetFollowerAttackMultiplier(*self)));
}

float CharacterAttack::GetFollowerAttackMultiplier(const Character& character) const {
    // An ally always fights with its default weapon, so the equipped instance carries its numbers.
    Weapon* w = character.equippedWeapon();
    // The product is formed in double and then narrowed, so large factors do not overflow on the
    // way. Without a weapon the factor is neutral.
    const float weaponFactor =
        w ? SaturatedFloat(static_cast<double>(w->GetDamageMultiplier()) * w->balanceMultiplier) : 1;
    return weaponFactor * GetUpgradeMultiplier(StatType::AttackBase, character.rarity, gameObject()->name());
}

float CharacterAttack::GetUpgradeMultiplier(StatType statType) const {
    Character* self = _characterParent.Get();
    return GetUpgradeMultiplier(statType, self ? self->rarity : RarityTier::NONE, gameObject()->name());
}

// The name is the key to the ally's saved level, and the callers here pass the game object's name,
// so renaming the object changes which level is read. A tier outside the tables gives 0, and other
// stat types give -1.
float CharacterAttack::GetUpgradeMultiplier(StatType statType, RarityTier rarityTier,
                                            const std::string& name) const {
    switch (statType) {
        case StatType::AttackBase: {
            if (!IsTier(rarityTier)) return 0;
            DataManager* d = dataManager();
            const int level = d ? d->GetAllyLevel(name) : 0;
            // In the first tier at level 10 this is 0.1 + 0.02 × 10 = 0.3; in the last tier at the
            // same level it is 0.75 + 0.13 × 10 = 2.05.
            return AllyAttackBase(rarityTier) + AllyAttackPerLevel(rarityTier) * static_cast<float>(level);
        }
        case StatType::AttackSpeedBase:
            return 1;
        default:
            return -1;
    }
}

float CharacterAttack::GetAttackCooldown() const {
    Character* self = _characterParent.Get();
    Weapon* w = self ? self->equippedWeapon() : nullptr;
    const float c = w ? w->cooldown : 0;
    Player* p = player();
    const float a = p ? p->attackSpeed : 0;
    if (self && self->isMainCharacter) return c - (a + 1) * c;
    const float m = GetUpgradeMultiplier(StatType::AttackSpeedBase);
    return c - (1 + a * m * c);
}

void CharacterAttack::CamShakeMini() {
    if (Cam* c = cam()) c->CamShakeMini();
}
void CharacterAttack::CamShakeLight() {
    if (Cam* c = cam()) c->CamShakeLight();
}
void CharacterAttack::CamShakeMicro() {
    if (Cam* c = cam()) c->CamShakeMicro();
}

}  // namespace Vornik
