/*
 * Sends animation requests through SetAnim on characters and zombies and reads the parameters left
 * on the engine's Animator. The player is created first, with a known attack speed, since the
 * attack animation's speed depends on it. Most checks read the parameters right after the call
 * without stepping a frame, so a trigger just raised is still visible. Log checks note the last
 * index, make the call, then read what was added.
 */
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "game/combat/Character.h"
#include "game/combat/CharacterAnimator.h"
#include "game/combat/WeaponAnimType.h"
#include "game/combat/ZombieAnimator.h"
#include "game/progression/Player.h"
#include "support/GameScene.h"

#include <gtest/gtest.h>

#include <string>

using namespace Vornik;

namespace {

class AnimationControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = scene.world->CreateObject("Player")->AddComponent<Player>();
        // A bonus of 0.25 makes a sped-up attack play at 1 + 0.25 = 1.25.
        player->attackSpeed = 0.25f;
    }
    // A failed spawn is recorded with its path but still returns null, so callers assert on the
    // result before using it.
    engine::GameObject* Spawn(const char* path) {
        engine::GameObject* o = engine::Templates::Instantiate(*scene.world, path, nullptr);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    // One message per line; an empty string means nothing was logged.
    std::string LoggedSince(int64_t index) {
        std::string out;
        for (const engine::LogLine& l : engine::Log::Since(index)) out += l.text + "\n";
        return out;
    }
    testsupport::GameScene scene;
    Player* player = nullptr;
};

TEST_F(AnimationControlTest, AttackSetsSpeedOnlyForFamiliesWithAClipAndAlwaysTheType) {
    engine::GameObject* o = Spawn("Combat/AnimHero");
    ASSERT_NE(o, nullptr);
    auto* anim = o->GetComponent<CharacterAnimator>();
    engine::Animator* a = anim->GetAnimator();
    ASSERT_NE(a, nullptr);

    // A speed of 1 is the value the loop puts in beforehand, so it means SetAnim left the speed
    // alone.
    struct Case {
        WeaponAnimType family;
        float speed;
    } cases[] = {
        {WeaponAnimType::Minigun, 1}, {WeaponAnimType::Pistol, 1.25f}, {WeaponAnimType::Fist, 1.25f},
        {WeaponAnimType::Saber, 1},   {WeaponAnimType::Melee, 1},  // no clip authored for Melee here
    };
    for (const Case& c : cases) {
        // Without this, the 1.25 set for Fist would still be there when Saber is checked.
        a->SetFloat("AttackSpeed", 1);
        anim->SetAnim(AnimType::Attack, true, static_cast<int>(c.family));
        EXPECT_EQ(a->GetInteger("AttackType"), static_cast<int>(c.family));
        EXPECT_FLOAT_EQ(a->GetFloat("AttackSpeed"), c.speed) << static_cast<int>(c.family);
        EXPECT_TRUE(a->GetBool("Attack"));
    }
    // Reset leaves speed and type alone and turns everything off.
    a->SetBool("Walk", true);
    anim->SetAnim(AnimType::Reset, true, 0);
    // Still the type of the last case in the table, although Reset was given 0.
    EXPECT_EQ(a->GetInteger("AttackType"), static_cast<int>(WeaponAnimType::Melee));
    EXPECT_FALSE(a->GetBool("Attack"));
    EXPECT_FALSE(a->GetBool("Walk"));
    EXPECT_TRUE(a->GetBool("Reset"));
    // Reset follows the value it is given, so false takes the flag down again.
    anim->SetAnim(AnimType::Reset, false, 0);
    EXPECT_FALSE(a->GetBool("Reset"));
}

TEST_F(AnimationControlTest, AnAllyWhoseCooldownOutlastsTheClipKeepsItsSpeed) {
    engine::GameObject* o = Spawn("Combat/AnimAlly");
    ASSERT_NE(o, nullptr);
    // The ally's cooldown is c − (1 + a × c), here 3 − (1 + 0.25 × 3) = 1.25 s, so the weapon has
    // to be in hand before the attack is asked for.
    o->GetComponent<Character>()->SetWeapon(engine::TemplateRef{"Combat/SlowRifle"});
    auto* anim = o->GetComponent<CharacterAnimator>();
    engine::Animator* a = anim->GetAnimator();
    a->SetFloat("AttackSpeed", 1);
    anim->SetAnim(AnimType::Attack, true, static_cast<int>(WeaponAnimType::Rifle));  // 3 − 1 − 0.75 ≥ 1 s
    EXPECT_FLOAT_EQ(a->GetFloat("AttackSpeed"), 1);
    EXPECT_EQ(a->GetInteger("AttackType"), static_cast<int>(WeaponAnimType::Rifle));
}

TEST_F(AnimationControlTest, IdleRevivesADeadCharacterAndDieIsATrigger) {
    engine::GameObject* o = Spawn("Combat/AnimHero");
    ASSERT_NE(o, nullptr);
    auto* anim = o->GetComponent<CharacterAnimator>();
    engine::Animator* a = anim->GetAnimator();
    anim->SetAnim(AnimType::Walk, true, 0);
    // On a living character Idle ends the walk and does not raise Revive.
    anim->SetAnim(AnimType::Idle, true, 0);
    EXPECT_FALSE(a->GetBool("Walk"));
    EXPECT_FALSE(a->GetBool("Revive"));

    // The killing blow sets Die by itself, without a SetAnim call from the test.
    o->GetComponent<Character>()->TakeDamages(1000);
    EXPECT_TRUE(a->GetBool("Die"));
    // For a character false clears the pending Die; a zombie's Die fires with either value.
    anim->SetAnim(AnimType::Die, false, 0);
    EXPECT_FALSE(a->GetBool("Die"));
    anim->SetAnim(AnimType::Idle, false, 0);
    // Revive is raised although the value was false: what counts is that the character is dead.
    EXPECT_TRUE(a->GetBool("Revive"));
    // Characters have no hit reaction, and nothing else is asked of the animator for it.
    const int64_t before = engine::Log::LastIndex();
    anim->SetAnim(AnimType::Hit, true, 0);
    EXPECT_EQ(LoggedSince(before), "");
}

TEST_F(AnimationControlTest, ZombieHitsAttacksAndDeath) {
    engine::GameObject* o = Spawn("Combat/AnimZombie");
    ASSERT_NE(o, nullptr);
    auto* anim = o->GetComponent<ZombieAnimator>();
    engine::Animator* a = anim->GetAnimator();
    // The idle clip's starting point, a fraction of the cycle from 0 to 1.
    const float phase = a->GetFloat("StartCycle");
    EXPECT_GE(phase, 0);
    EXPECT_LE(phase, 1);
    anim->SetAnim(AnimType::Idle, true, 0);
    // Asking for Idle picks a new starting point.
    EXPECT_NE(a->GetFloat("StartCycle"), phase);

    anim->SetAnim(AnimType::Hit, true, 0);
    EXPECT_TRUE(a->GetBool("Hit"));
    anim->SetAnim(AnimType::Attack, true, 0);  // the strike drops the pending flinch
    EXPECT_FALSE(a->GetBool("Hit"));
    EXPECT_TRUE(a->GetBool("Attack"));
    anim->SetAnim(AnimType::Attack, false, 0);
    EXPECT_FALSE(a->GetBool("Attack"));

    // Attack has already cleared Hit, so finding it false below shows that noAnimHit kept it from
    // being raised.
    anim->noAnimHit = true;
    anim->SetAnim(AnimType::Hit, true, 0);
    EXPECT_FALSE(a->GetBool("Hit"));
    anim->noAnimHit = false;
    anim->SetAnim(AnimType::Hit, true, 0);
    anim->SetAnim(AnimType::Die, false, 0);  // fires whatever the value
    EXPECT_TRUE(a->GetBool("Die"));
    // Death drops a pending flinch just as an attack does.
    EXPECT_FALSE(a->GetBool("Hit"));

    const int64_t before = engine::Log::LastIndex();
    anim->SetAnim(AnimType::Reset, true, 0);
    // Zombies have no Reset; the request is logged under the object's name, which has "(Clone)"
    // because it came from a template.
    EXPECT_NE(LoggedSince(before).find("Anim Reset not implemented on AnimZombie(Clone)"), std::string::npos);
}

TEST_F(AnimationControlTest, AMissingAnimatorIsReportedByName) {
    // Built by hand with nothing but the ZombieAnimator, so there is no Animator to find.
    engine::GameObject* o = scene.world->CreateObject("Bare");
    auto* anim = o->AddComponent<ZombieAnimator>();
    // Taken after the component is added, so the report has to come from SetAnim itself.
    const int64_t before = engine::Log::LastIndex();
    anim->SetAnim(AnimType::Walk, true, 0);
    EXPECT_NE(LoggedSince(before).find("Cant find Animator on : Bare"), std::string::npos);
}

}  // namespace
