#include "game/combat/CharacterAttack.h"

#include "game/combat/FightFixture.h"
#include "game/combat/Weapon.h"

#include <gtest/gtest.h>

using namespace Vornik;
using fighttest::FightTest;

namespace {

class CharacterAttackTest : public FightTest {
protected:
    Character* AddAlly(const char* name) {
        engine::GameObject* slot = scene.world->Find("Fighters/AllyPos0");
        engine::GameObject* o = engine::Templates::Instantiate(*scene.world, "Fight/Ally", slot);
        o->SetName(std::string(name) + "(Clone)");
        scene.Step();
        return o->GetComponent<Character>();
    }
    // A zombie held at world x (it does not walk), shown and started.
    Zombie* ZombieAt(float x, float y = 0) {
        engine::GameObject* o = engine::Templates::Instantiate(*scene.world, "Fight/Walker", nullptr);
        o->SetPosition({x, y, 0});
        Zombie* z = o->GetComponent<Zombie>();
        z->zombieMovement()->SetCanMove(false);
        z->zombieAttack()->SetEnabled(false);
        return z;
    }
};

TEST_F(CharacterAttackTest, AllyDamageComesFromTheRarityTableAtItsSavedLevel) {
    Play("Fight/Four");
    data()->SetAllyLevel("Bob", 2);
    Character* ally = AddAlly("Bob");
    CharacterAttack* a = ally->characterAttack();
    EXPECT_FLOAT_EQ(a->GetUpgradeMultiplier(StatType::AttackBase), 0.3f + 0.07f * 2);
    EXPECT_FLOAT_EQ(a->GetFollowerAttackMultiplier(*ally), 0.44f);
    player()->damages = 2;
    EXPECT_FLOAT_EQ(a->GetAttackDamage(false), 1);  // 0.88, but an ally hits for at least 1
    player()->damages = 10;
    EXPECT_FLOAT_EQ(a->GetAttackDamage(false), 4.4f);
    EXPECT_FLOAT_EQ(a->GetUpgradeMultiplier(StatType::AttackSpeedBase), 1);
    EXPECT_FLOAT_EQ(a->GetUpgradeMultiplier(StatType::LifeMultiplier), -1);
    EXPECT_FLOAT_EQ(a->GetUpgradeMultiplier(StatType::AttackBase, RarityTier::NONE, "Bob"), 0);

    const float table[][2] = {{0.1f, 0.02f}, {0.15f, 0.03f}, {0.3f, 0.07f}, {0.5f, 0.1f}, {0.75f, 0.13f}};
    for (int r = 0; r < 5; ++r) {
        EXPECT_FLOAT_EQ(CharacterAttack::AllyAttackBase(static_cast<RarityTier>(r)), table[r][0]);
        EXPECT_FLOAT_EQ(CharacterAttack::AllyAttackPerLevel(static_cast<RarityTier>(r)), table[r][1]);
    }
}

TEST_F(CharacterAttackTest, CooldownsOfTheHeroAndOfAllies) {
    Play("Fight/Four");
    Character* ally = AddAlly("Bob");
    hero()->equippedWeapon()->cooldown = 2;
    ally->equippedWeapon()->cooldown = 2;
    player()->attackSpeed = 0.5f;
    // Hero: c − (a + 1) c, never positive: the animation sets the pace.
    EXPECT_FLOAT_EQ(hero()->characterAttack()->GetAttackCooldown(), 2 - 1.5f * 2);
    // Ally: c − (1 + a c).
    EXPECT_FLOAT_EQ(ally->characterAttack()->GetAttackCooldown(), 2 - (1 + 0.5f * 2));
}

TEST_F(CharacterAttackTest, ATargetExactlyAtRangeIsAttackedAndSplashReachesEveryZombieWithinOne) {
    Play("Fight/Four");
    ASSERT_TRUE(StepUntil([&] { return hero()->characterMovement()->nextStep() == Step("StepA"); }, 5));
    // Hold everything still: the ground, the hero's own decisions, the zombies.
    hero()->characterMovement()->SetEnabled(false);
    map_()->ChangeSpeed(0);
    scene.StepSeconds(0.4f);
    std::vector<Zombie*> step = ZombiesOf("StepA");
    ASSERT_EQ(step.size(), 2u);
    for (Zombie* z : step) {
        z->zombieMovement()->SetCanMove(false);
        z->zombieAttack()->SetEnabled(false);
    }
    CharacterAttack* attack = hero()->characterAttack();
    const float range = hero()->equippedWeapon()->attackRange;
    Zombie* target = step[0];
    Zombie* neighbour = step[1];
    target->gameObject()->SetPosition({range + 0.01f, 0, 0});
    neighbour->gameObject()->SetPosition({range + 0.9f, 0, 0});
    Zombie* stranger = ZombieAt(range - 0.9f);  // belongs to no step, but stands within the splash
    Zombie* far = ZombieAt(range + 1.5f);
    hero()->setState(CharacterState::Fight);

    scene.Step(3);
    EXPECT_EQ(attack->target(), target);
    EXPECT_TRUE(attack->canAttack());  // a hair beyond the range: no attack
    target->gameObject()->SetPosition({range, 0, 0});
    scene.Step();
    EXPECT_FALSE(attack->canAttack());
    EXPECT_EQ(map_()->speedRatio(), 0);

    const float hit = attack->GetAttackDamage(true);
    EXPECT_FLOAT_EQ(hit, player()->damages * hero()->equippedWeapon()->GetDamageMultiplier());
    attack->InflictDamage();
    EXPECT_FLOAT_EQ(target->hp, target->hpBase() - hit);
    EXPECT_FLOAT_EQ(neighbour->hp, neighbour->hpBase() - hit);
    EXPECT_FLOAT_EQ(stranger->hp, stranger->hpBase() - hit);
    EXPECT_FLOAT_EQ(far->hp, far->hpBase());

    // The target's death ends the attack at once, and the hero moves on to the next one.
    target->TakeDamages(1e6f);
    EXPECT_TRUE(attack->canAttack());
    scene.Step();
    EXPECT_EQ(attack->target(), neighbour);
    neighbour->TakeDamages(1e6f);
    scene.Step();
    EXPECT_EQ(attack->target(), nullptr);  // all of the step is dead: no target, no attack
}

TEST_F(CharacterAttackTest, ATargetStoppedOutOfReachGivesWayToAZombieInReach) {
    Play("Fight/Four");
    ASSERT_TRUE(StepUntil([&] { return hero()->characterMovement()->nextStep() == Step("StepA"); }, 5));
    hero()->characterMovement()->SetEnabled(false);
    map_()->ChangeSpeed(0);
    scene.StepSeconds(0.4f);
    std::vector<Zombie*> step = ZombiesOf("StepA");
    ASSERT_EQ(step.size(), 2u);
    for (Zombie* z : step) {
        z->zombieMovement()->SetCanMove(false);
        z->zombieAttack()->SetEnabled(false);
    }
    CharacterAttack* attack = hero()->characterAttack();
    const float range = hero()->equippedWeapon()->attackRange;  // the fist: 1.5
    Zombie* ranged = step[0];
    Zombie* melee = step[1];
    // The ranged one came first and stopped 2.4 away; the melee one is still on its way.
    ranged->gameObject()->SetPosition({2.4f, 0, 0});
    melee->gameObject()->SetPosition({4, 0, 0});
    hero()->setState(CharacterState::Fight);
    scene.Step(3);
    ASSERT_EQ(attack->target(), ranged);
    EXPECT_TRUE(attack->canAttack());  // nobody in reach: nothing to do yet

    // The melee one walks up to the hero: the hero turns to it rather than stand and take it.
    melee->gameObject()->SetPosition({range - 0.5f, 0, 0});
    scene.Step();
    EXPECT_EQ(attack->target(), melee);
    EXPECT_FALSE(attack->canAttack());
    melee->TakeDamages(1e6f);
    scene.Step(2);
    EXPECT_EQ(attack->target(), ranged);  // back to the one left
}

}  // namespace
