#include "game/combat/Character.h"

#include "game/combat/CharacterAttack.h"
#include "game/combat/FightFixture.h"
#include "game/combat/LifeBarFill.h"
#include "game/combat/Weapon.h"

#include <gtest/gtest.h>

using namespace Vornik;
using fighttest::FightTest;

namespace {

using CharacterTest = FightTest;

TEST_F(CharacterTest, LifeIncludesThePlayersBonusAndIsRefilledOnlyAtItsMoments) {
    Play("Fight/Four");
    Character* h = hero();
    EXPECT_FLOAT_EQ(h->hpMax(), 20 + player()->lifePoints);
    EXPECT_FLOAT_EQ(h->hp, h->hpMax());
    player()->lifePoints += 5;
    EXPECT_FLOAT_EQ(h->hpMax(), 25 + player()->lifePoints - 5);
    EXPECT_LT(h->hp, h->hpMax());  // not refilled by the change
    h->Heal(100);
    EXPECT_FLOAT_EQ(h->hp, h->hpMax());

    // Regeneration at full life keeps it there.
    player()->regen = 3;
    scene.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(h->hp, h->hpMax());
    h->TakeDamages(4);
    scene.StepSeconds(0.5f);
    EXPECT_NEAR(h->hp, h->hpMax() - 4 + 1.5f, 0.06f);
}

TEST_F(CharacterTest, AHitToExactlyZeroKillsLosesTheRunAndStillShowsItsNumber) {
    Play("Fight/Four");
    Character* h = hero();
    engine::GameObject* chunk = map_()->presentMapChunk()->gameObject();
    const size_t before = chunk->childCount();
    h->TakeDamages(h->hp);
    EXPECT_TRUE(h->isDead());
    EXPECT_FLOAT_EQ(LifeBarFill::Get(h->hpFill.Get()), 0);
    EXPECT_EQ(game()->state(), Game::States::Lose);
    EXPECT_EQ(chunk->childCount(), before + 1);
    h->TakeDamages(1);  // the dead take nothing
    EXPECT_EQ(chunk->childCount(), before + 1);

    // Back home: alive, full, walking.
    game()->setState(Game::States::Home);
    EXPECT_FALSE(h->isDead());
    EXPECT_FLOAT_EQ(h->hp, h->hpMax());
    EXPECT_EQ(h->state(), CharacterState::Walk);
}

TEST_F(CharacterTest, ChangingWeaponEndsTheAttackAndAStaleHitEventDealsNothing) {
    Play("Fight/Four");
    Character* h = hero();
    ASSERT_TRUE(
        StepUntil([&] { return h->characterAttack()->target() && !h->characterAttack()->canAttack(); }, 8));
    Zombie* target = h->characterAttack()->target();
    const float hp = target->hp;

    h->SetWeapon(engine::TemplateRef{"Fight/Rifle"});
    EXPECT_TRUE(h->characterAttack()->canAttack());
    EXPECT_EQ(h->equippedWeapon()->gameObject()->name(), "Weapon");
    EXPECT_EQ(h->equippedWeapon()->animTypeID, WeaponAnimType::Rifle);
    // The animator's attack type follows the new weapon, so a hit of the old swing matches nothing...
    h->SetWeapon(engine::TemplateRef{"Fight/Fist"});
    h->equippedWeapon()->animTypeID = WeaponAnimType::Pistol;
    h->characterAttack()->InflictDamage();
    EXPECT_FLOAT_EQ(target->hp, hp);
    // ...while a hit of the weapon's own family lands.
    h->equippedWeapon()->animTypeID = WeaponAnimType::Fist;
    h->characterAttack()->InflictDamage();
    EXPECT_LT(target->hp, hp);

    h->SetWeapon(engine::TemplateRef{});  // logged and ignored
    EXPECT_NE(h->equippedWeapon(), nullptr);
}

}  // namespace

namespace {

class GroundTest : public fighttest::FightTest {};

TEST_F(GroundTest, TheGroundStaysStillBetweenTwoSwingsAndRollsOnOnceTheStepIsCleared) {
    Play("Fight/Four");
    ASSERT_TRUE(StepUntil([this] { return hero()->state() == Vornik::CharacterState::Fight; }, 20));
    // Every swing ends with its clip's end event; none may ask the ground to move while the hero still
    // has a zombie in reach, or the ground twitches forward for a frame after each blow.
    int framesFighting = 0, framesRolling = 0;
    for (int i = 0; i < 6 * 60 && hero()->state() == Vornik::CharacterState::Fight; ++i) {
        scene.Step();
        if (hero()->state() != Vornik::CharacterState::Fight) break;
        ++framesFighting;
        framesRolling += map_()->targetedSpeedRatio != 0;
    }
    EXPECT_GT(framesFighting, 60) << "long enough for several swings";
    EXPECT_EQ(framesRolling, 0);
    ASSERT_TRUE(StepUntil([this] { return hero()->state() == Vornik::CharacterState::Walk; }, 30));
    scene.Step();
    EXPECT_EQ(map_()->targetedSpeedRatio, 1);
}

}  // namespace
