#include "game/level/Map.h"

#include "engine/core/Log.h"
#include "game/combat/FightFixture.h"
#include "game/level/CharacterMovement.h"
#include "game/level/MapChunk.h"
#include "game/level/ZombieGroup.h"

#include <gtest/gtest.h>

using namespace Vornik;
using fighttest::FightTest;

namespace {

using MapTest = FightTest;

TEST_F(MapTest, StepsAreListedByXTheThirdIsLastAndOnlyStepsUpToItAreCounted) {
    Play("Fight/Four");
    Map* m = map_();
    std::vector<std::string> names;
    for (auto& s : m->listMapSteps()) names.push_back(s->gameObject()->name());
    // Authored C, A, Behind, D, B: the step behind the hero is not listed at all.
    EXPECT_EQ(names, (std::vector<std::string>{"StepA", "StepB", "StepC", "StepD"}));
    EXPECT_EQ(m->lastStep(), Step("StepC"));
    EXPECT_TRUE(Step("StepC")->IsLastStep);
    EXPECT_FALSE(Step("StepD")->IsLastStep);
    EXPECT_EQ(m->nbEnemiesTotalToKill(), 2 + 1 + 3);
    EXPECT_EQ(m->nbEnemiesRemaining(), 6);
    EXPECT_FLOAT_EQ(m->GetRemainingEnemiesRatio(), 0);

    // Kills beyond the last step still count down, past zero.
    KillAll("StepA");
    EXPECT_FLOAT_EQ(m->GetRemainingEnemiesRatio(), 2.0f / 6);
    KillAll("StepD");
    EXPECT_EQ(m->nbEnemiesRemaining(), 2);
    KillAll("StepB");
    KillAll("StepC");
    EXPECT_EQ(m->nbEnemiesRemaining(), -2);
    EXPECT_GT(m->GetRemainingEnemiesRatio(), 1);
    EXPECT_EQ(Step("Behind")->ListZombies().size(), 0u);  // never initialised
}

TEST_F(MapTest, TooFewStepsLogsAndStillWinsByCounting) {
    const int64_t before = engine::Log::LastIndex();
    Play("Fight/Short");  // two steps, three to clear
    bool logged = false;
    for (auto& line : engine::Log::Since(before))
        logged |= line.text.find("Not enough steps to compute the last MapStep") != std::string::npos;
    EXPECT_TRUE(logged);
    Map* m = map_();
    EXPECT_EQ(m->lastStep(), nullptr);
    EXPECT_EQ(m->nbEnemiesTotalToKill(), 2);
    m->NotifyStepCleared();
    m->NotifyStepCleared();
    EXPECT_EQ(game()->state(), Game::States::Playing);
    m->NotifyStepCleared();
    EXPECT_EQ(game()->state(), Game::States::Win);
}

TEST_F(MapTest, NoStepsToClearCountsEveryStepAndMarksNoneLast) {
    Play("Fight/Zero");
    EXPECT_EQ(map_()->lastStep(), nullptr);
    EXPECT_EQ(map_()->nbEnemiesTotalToKill(), 2);
    map_()->NotifyStepCleared();
    EXPECT_EQ(game()->state(), Game::States::Win);
}

TEST_F(MapTest, NoWinAfterADefeat) {
    Play("Fight/Single");
    game()->Lose();
    map_()->NotifyStepCleared();
    EXPECT_EQ(game()->state(), Game::States::Lose);
}

TEST_F(MapTest, SpeedChangesAreEasedAndRepeatedRequestsDoNotRestartThem) {
    ASSERT_TRUE(scene.Load("Scenes/Fight"));
    VnBehaviour::RESOURCESMANAGER.Get()->forceMapChallenge = engine::TemplateRef{"Fight/Four"};
    scene.Step();
    Map* m = map_();
    // The hero asks for ratio 1 on the map's first frame; the ground does not move on that frame.
    scene.Step();
    EXPECT_EQ(m->speedRatio(), 1);
    hero()->characterMovement()->SetEnabled(false);  // the requests below are the only ones

    m->ChangeSpeed(0);
    scene.Step(3);
    const float mid = m->currentSpeed();
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, m->baseChunkSpeed());
    m->ChangeSpeed(0);  // the same ratio again: the running transition goes on undisturbed
    scene.Step(15);
    EXPECT_FLOAT_EQ(m->currentSpeed(), 0);

    m->ChangeSpeed(0);
    m->ChangeSpeed(1);  // within the 0.3 s: the speed rises to full
    scene.Step(20);
    EXPECT_FLOAT_EQ(m->currentSpeed(), m->baseChunkSpeed());
}

TEST_F(MapTest, FirstFrameStandsStillAndChunksRecycleInThrees) {
    ASSERT_TRUE(scene.Load("Scenes/Fight"));
    VnBehaviour::RESOURCESMANAGER.Get()->forceMapChallenge = engine::TemplateRef{"Fight/Four"};
    scene.Step();
    scene.Step();  // the map's first frame
    Map* m = map_();
    ASSERT_NE(m->presentMapChunk(), nullptr);
    EXPECT_FLOAT_EQ(m->presentMapChunk()->gameObject()->position().x, -6);
    EXPECT_FLOAT_EQ(m->futurMapChunk()->gameObject()->position().x, 6);
    EXPECT_EQ(m->pastMapChunk(), nullptr);
    EXPECT_FLOAT_EQ(m->path()->position().x, 0);

    // With a spawn offset the present chunk starts behind x = 0: the first moving frame rotates it.
    scene.Step();
    ASSERT_NE(m->pastMapChunk(), nullptr);
    EXPECT_LT(m->pastMapChunk()->gameObject()->position().x, -6);
    EXPECT_NEAR(m->presentMapChunk()->gameObject()->position().x, 6, 0.1f);
    EXPECT_NEAR(m->futurMapChunk()->gameObject()->position().x, 18, 0.1f);

    // Scrolling on, one chunk is replaced per length of ground and three stay alive.
    const float length = 12;
    const int framesPerChunk = static_cast<int>(length / m->baseChunkSpeed() * 60) + 1;
    for (int i = 0; i < 2 * framesPerChunk; ++i) {
        m->ChangeSpeed(1);
        scene.Step();
    }
    int chunks = 0;
    for (size_t i = 0; i < m->gameObject()->childCount(); ++i)
        if (m->gameObject()->child(i)->GetComponent<MapChunk>() && !m->gameObject()->child(i)->IsDestroying())
            ++chunks;
    EXPECT_EQ(chunks, 3);
    const float past = m->pastMapChunk()->gameObject()->position().x;
    EXPECT_LT(past, 0);
    EXPECT_NEAR(m->presentMapChunk()->gameObject()->position().x, past + length, 1e-3f);
    EXPECT_NEAR(m->futurMapChunk()->gameObject()->position().x, past + 2 * length, 1e-3f);
    // The path with the steps rides with the ground.
    EXPECT_LT(m->path()->position().x, -length);
}

TEST_F(MapTest, TabsAndChallengesOpenAtTheirLevelsOnce) {
    struct Case {
        int level;
        const char* key;
        bool isInt;
        bool open;
    } cases[] = {
        {9, "TabInvocation", false, false}, {10, "TabInvocation", false, true},
        {14, "TabShop", false, false},      {15, "TabShop", false, true},
        {35, "Butcher", false, true},       {49, "TabMerge", false, false},
        {50, "TabMerge", false, true},      {234, "LevelHorde", true, false},
        {235, "LevelHorde", true, true},    {534, "LevelDevilJ", true, false},
        {535, "LevelDevilJ", true, true},
    };
    for (const Case& c : cases) {
        testsupport::GameScene fresh;
        ASSERT_TRUE(fresh.Load("Scenes/Fight"));
        DataManager* d = VnBehaviour::DATAMANAGER.Get();
        d->SetInt(DataManager::LEVEL, c.level);
        VnBehaviour::RESOURCESMANAGER.Get()->forceMapChallenge = engine::TemplateRef{"Fight/Single"};
        fresh.Step(2);
        const bool open = c.isInt ? d->GetInt(c.key) == 1 : d->GetBool(c.key);
        EXPECT_EQ(open, c.open) << c.key << " at level " << c.level;
        if (std::string(c.key) == "Butcher") {
            EXPECT_EQ(d->GetInt("LevelButcher"), 1);
        }
    }
    // A challenge already under way is not reset to its first level.
    Play("Fight/Single", 300);
    data()->SetInt("LevelHorde", 7);
    game()->Win();
    scene.StepSeconds(3.2f);  // home again: a new map starts
    EXPECT_EQ(data()->GetInt("LevelHorde"), 7);
}

}  // namespace
