#include "game/level/ZombieGroup.h"

#include "game/combat/FightFixture.h"
#include "game/framework/TimeManager.h"

#include <gtest/gtest.h>

using namespace Vornik;
using fighttest::FightTest;

namespace {

using ZombieGroupTest = FightTest;

TEST_F(ZombieGroupTest, TheLastKillPlaysInSlowMotionThenClearsTheStepAndWins) {
    Play("Fight/Single");
    MapStep* step = Step("StepA");
    ASSERT_TRUE(step->IsLastStep);
    ASSERT_TRUE(StepUntil([&] { return step->IsDetected(); }, 2));
    scene.Step();
    const double killedAt = scene.world->time.time;
    KillAll("StepA");
    EXPECT_FLOAT_EQ(scene.world->time.timeScale, ZombieGroup::kSlowMotionScale);
    EXPECT_FALSE(step->IsCleared());

    ASSERT_TRUE(StepUntil([&] { return step->IsCleared(); }, 5));
    const double clearedAfter = scene.world->time.time - killedAt;
    EXPECT_NEAR(clearedAfter, ZombieGroup::kLastStepClearDelay, 0.02);
    EXPECT_EQ(game()->state(), Game::States::Win);
    // Real time: one second of slow motion, then the normal speed again.
    EXPECT_FLOAT_EQ(scene.world->time.timeScale, 1);
    scene.StepSeconds(1);  // the 2 s follow-up finds the game already won
    EXPECT_EQ(game()->state(), Game::States::Win);
    EXPECT_EQ(data()->GetLevel(), 2);
}

TEST_F(ZombieGroupTest, TheWinFollowUpOfALostRunDoesNotWinTheNextMap) {
    Play("Fight/Single");
    ASSERT_TRUE(StepUntil([&] { return Step("StepA")->IsDetected(); }, 2));
    scene.Step();
    KillAll("StepA");
    hero()->TakeDamages(1e6f);
    ASSERT_EQ(game()->state(), Game::States::Lose);
    game()->setState(Game::States::Home);  // a quick return home builds the next map
    ASSERT_EQ(game()->state(), Game::States::Playing);
    scene.StepSeconds(1.5f);
    EXPECT_EQ(game()->state(), Game::States::Playing);
    EXPECT_EQ(data()->GetLevel(), 1);
}

TEST_F(ZombieGroupTest, HiddenSpawnersAreCountedAndAForcedKindIgnoresTheMapsKinds) {
    Play("Fight/Spawners");
    EXPECT_EQ(map_()->nbEnemiesTotalToKill(), 2);
    std::vector<Zombie*> zombies = ZombiesOf("StepA");
    ASSERT_EQ(zombies.size(), 2u);
    EXPECT_EQ(zombies[0]->gameObject()->name(), "Walker(Clone)");  // forced
    EXPECT_EQ(zombies[1]->gameObject()->name(), "Runner(Clone)");  // from the map's kinds
    EXPECT_FLOAT_EQ(zombies[1]->gameObject()->localPosition().x, 3);
    // The spawners are gone and nothing spawns twice when the group shows.
    ASSERT_TRUE(StepUntil([&] { return Step("StepA")->IsDetected(); }, 5));
    scene.Step();
    EXPECT_EQ(map_()->gameObject()->Find("Path/StepA/Spawn/Zombies")->childCount(), 2u);
}

}  // namespace
