#include "game/level/CharacterMovement.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "game/combat/FightFixture.h"
#include "game/level/PlayerMovement.h"

#include <gtest/gtest.h>

using namespace Vornik;
using fighttest::FightTest;

namespace {

class MovementTest : public FightTest {
protected:
    // A bare step whose search collider sits `colliderOffset` ahead of the step itself.
    MapStep* MakeStep(const char* name, float x, float colliderOffset = 0) {
        engine::GameObject* o = scene.world->CreateObject(name);
        o->SetLayer(engine::LayerFromName("MapStep"));
        o->SetLocalPosition({x, 0, 0});
        auto* s = o->AddComponent<MapStep>();
        o->AddComponent<engine::BoxCollider>()->center = {colliderOffset, 0, 0};
        return s;
    }
    MapStep* HeroStep() const { return hero()->characterMovement()->nextStep(); }
};

TEST_F(MovementTest, TheNearerOfTwoStepsInTheBoxIsTakenAndAStepBehindIsIgnored) {
    Play("Fight/Four");  // its first step is far ahead
    MakeStep("Far", 3.5f);
    MapStep* near = MakeStep("Near", 2.5f);
    scene.Step();
    EXPECT_EQ(HeroStep(), near);
    EXPECT_TRUE(near->IsDetected());

    // Behind the hero (x ≤ 0) but with its collider in the box: the fighter ignores it...
    near->SetIsCleared(true);
    scene.world->Find("Far")->SetActive(false);
    MapStep* behind = MakeStep("Behind", -1, 4);
    scene.Step();
    EXPECT_EQ(HeroStep(), nullptr);
    // ...while the self-contained driver, whose box is fixed at x = 10, takes any uncleared step.
    MapStep* behindFar = MakeStep("BehindFar", -0.5f, 10.5f);
    auto* driver = scene.world->CreateObject("Driver")->AddComponent<PlayerMovement>();
    scene.Step();
    EXPECT_EQ(driver->nextStep(), behindFar);
    EXPECT_TRUE(behindFar->IsDetected());
    (void)behind;
}

TEST_F(MovementTest, TheGroundStopsOnlyForAnEnemyWithinWeaponRangeAndTheHeroStaysInFight) {
    Play("Fight/Four");
    Map* m = map_();
    ASSERT_TRUE(StepUntil([&] { return HeroStep() == Step("StepA"); }, 5));
    // Detected, its zombies shown, but none within the fist's reach yet: the ground rolls on.
    EXPECT_TRUE(Step("StepA")->IsDetected());
    scene.Step();
    EXPECT_EQ(m->speedRatio(), 1);
    EXPECT_EQ(hero()->state(), CharacterState::Walk);

    ASSERT_TRUE(StepUntil([&] { return hero()->state() == CharacterState::Fight; }, 5));
    EXPECT_EQ(m->speedRatio(), 0);
    std::vector<Zombie*> zombies = ZombiesOf("StepA");
    ASSERT_EQ(zombies.size(), 2u);
    Zombie* nearest = zombies[0]->gameObject()->position().x < zombies[1]->gameObject()->position().x
                          ? zombies[0]
                          : zombies[1];
    EXPECT_LE(nearest->gameObject()->position().x - 0.4f, 1.5f + 1e-3f);

    // The nearest falls and leaves the ray: the ground rolls again, the hero stays in Fight.
    nearest->TakeDamages(1e9f);
    nearest->gameObject()->SetActive(false);
    scene.Step();
    EXPECT_EQ(m->speedRatio(), 1);
    EXPECT_EQ(hero()->state(), CharacterState::Fight);
}

TEST_F(MovementTest, AnAllyMirrorsTheHerosStepAndStateEveryFrame) {
    ASSERT_TRUE(scene.Load("Scenes/Fight"));
    player()->team = {engine::TemplateRef{"Fight/Ally"}};
    VnBehaviour::RESOURCESMANAGER.Get()->forceMapChallenge = engine::TemplateRef{"Fight/Four"};
    scene.Step(2);
    auto* slot = scene.world->Find("Fighters/AllyPos0");
    ASSERT_EQ(slot->childCount(), 1u);
    bool sawFight = false;
    for (int i = 0; i < 60 * 6; ++i) {
        scene.Step();
        Character* ally = slot->child(slot->childCount() - 1)->GetComponent<Character>();
        ASSERT_NE(ally, nullptr);
        EXPECT_EQ(ally->state(), hero()->state()) << "frame " << i;
        EXPECT_EQ(ally->characterMovement()->nextStep(), HeroStep());
        sawFight |= ally->state() == CharacterState::Fight;
    }
    EXPECT_TRUE(sawFight);
}

TEST_F(MovementTest, ADeadHeroLeavesTheGroundStopped) {
    Play("Fight/Four");
    scene.Step();
    ASSERT_EQ(map_()->speedRatio(), 1);
    hero()->TakeDamages(1e6f);
    EXPECT_EQ(game()->state(), Game::States::Lose);
    scene.StepSeconds(1);
    EXPECT_EQ(map_()->speedRatio(), 0);
    EXPECT_FLOAT_EQ(map_()->currentSpeed(), 0);
}

TEST_F(MovementTest, ThePassedStepOfAnEmptyGroupIsLeftBehind) {
    Play("Fight/Empty");
    ASSERT_TRUE(StepUntil([&] { return HeroStep() == Step("StepA"); }, 5));
    // Nothing to fight at A, so the hero walks past it and on to B.
    ASSERT_TRUE(StepUntil([&] { return HeroStep() == Step("StepB"); }, 10));
    EXPECT_FALSE(Step("StepA")->IsCleared());
    ASSERT_TRUE(StepUntil([&] { return hero()->state() == CharacterState::Fight; }, 5));
}

}  // namespace
