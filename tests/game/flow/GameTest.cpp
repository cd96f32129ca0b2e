/*
 * Runs the flow scene through the game's state machine: Home, Playing, Win and Lose. A listener
 * added in `SetUp` records each state together with the map present at that moment, so the tests
 * can check the order of events as well as the outcome. Level and map level are read back from the
 * data manager to see which endings advance them. The run counters are checked through their
 * events, without a frame being stepped.
 */
#include "game/flow/Game.h"

#include "engine/core/GameObject.h"
#include "game/flow/MenuGame.h"
#include "game/flow/MenuHome.h"
#include "game/flow/MenuWin.h"
#include "game/framework/DataManager.h"
#include "game/framework/ResourcesManager.h"
#include "game/level/Map.h"
#include "support/GameScene.h"

#include <gtest/gtest.h>

using namespace Vornik;
using States = Game::States;

namespace {

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene.Load("Scenes/Flow"));
        game = VnBehaviour::GAME.Get();
        data = VnBehaviour::DATAMANAGER.Get();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(data, nullptr);
        // Added before the first step so that the opening Home is recorded too. Both vectors grow
        // together: entry i of `mapWhenSeen` is the map at the time of `seen[i]`.
        game->onStateChange.AddListener([this](States s) {
            seen.push_back(s);
            mapWhenSeen.push_back(game->map());
        });
    }
    testsupport::GameScene scene;
    Game* game = nullptr;
    DataManager* data = nullptr;
    std::vector<States> seen;
    std::vector<Map*> mapWhenSeen;
};

TEST_F(GameTest, FirstFrameEntersHomeThenPlayingAndBuildsTheMapAfterward) {
    EXPECT_EQ(game->state(), States::None);
    scene.Step();
    EXPECT_EQ(seen, (std::vector<States>{States::Home, States::Playing}));
    EXPECT_EQ(mapWhenSeen[1], nullptr);  // the map is rebuilt after the nested Playing
    ASSERT_NE(game->map(), nullptr);
    // Map names count from 0 and map levels from 1, so map level 1 plays Map0 and map level 2
    // plays Map1.
    EXPECT_EQ(game->map()->gameObject()->name(), "Map0(Clone)");
    EXPECT_EQ(game->map()->gameObject()->parent(), game->gameObject());
    EXPECT_EQ(game->state(), States::Playing);
    EXPECT_TRUE(game->menuGame.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(game->menuHome.Get()->gameObject()->activeSelf());

    game->setState(States::Playing);  // same state: nothing
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(GameTest, WinAdvancesLevelAndMapOnlyOutsideLoopAndChallenges) {
    scene.Step();
    game->Win();
    EXPECT_EQ(game->state(), States::Win);
    EXPECT_EQ(data->GetLevel(), 2);
    EXPECT_EQ(data->GetMapLevel(), 2);
    game->Lose();  // not from Playing: ignored
    EXPECT_EQ(game->state(), States::Win);
    EXPECT_TRUE(game->menuWin.Get()->gameObject()->activeSelf());

    // The win menu returns home after its delay, which builds the next map and plays it.
    Map* old = game->map();
    scene.StepSeconds(3.1f);
    EXPECT_EQ(game->state(), States::Playing);
    // The old pointer is compared and not dereferenced, because its map has been replaced by now.
    EXPECT_NE(game->map(), old);
    EXPECT_EQ(game->map()->gameObject()->name(), "Map1(Clone)");
    EXPECT_EQ(game->NbOfGames, 1);

    game->EnableLoop(true);
    EXPECT_TRUE(game->GameLoop());
    EXPECT_TRUE(game->menuGame.Get()->loopShown());
    game->Win();
    // Still 2 from the first win: a win in loop mode leaves both numbers alone.
    EXPECT_EQ(data->GetLevel(), 2);
    EXPECT_EQ(data->GetMapLevel(), 2);
    EXPECT_TRUE(data->GetBool("Loop"));
    EXPECT_EQ(scene.store().GetInt("Loop1"), 1);
}

TEST_F(GameTest, ChallengeWinKeepsTheLevel) {
    // Set before the first step, because that step builds the map.
    VnBehaviour::RESOURCESMANAGER.Get()->forceMapChallenge = engine::TemplateRef{"Maps/Challenge"};
    scene.Step();
    ASSERT_EQ(game->map()->challengerKey, "Butcher");
    game->Win();
    EXPECT_EQ(data->GetLevel(), 1);
    EXPECT_EQ(data->GetMapLevel(), 1);
}

TEST_F(GameTest, LoseStopsTheMapAndOnlyFromPlaying) {
    scene.Step();
    // Given a running speed first, so that the 0 read after the loss shows the map was stopped.
    game->map()->ChangeSpeed(1);
    game->Lose();
    EXPECT_EQ(game->state(), States::Lose);
    EXPECT_EQ(game->map()->speedRatio(), 0);
    game->Win();
    EXPECT_EQ(game->state(), States::Lose);
    EXPECT_EQ(data->GetLevel(), 1);
}

TEST_F(GameTest, RunCountersCountBeforeTheirEvents) {
    std::vector<int> readings;
    // Each listener reads the counter while the event is being raised. If the event came before
    // the count, the readings would be 0, 1, 0, 0.
    game->Onkill.AddListener([&] { readings.push_back(game->zombiesKilled); });
    game->OnUpgrade.AddListener([&] { readings.push_back(game->SessionUpgrades); });
    game->OnBoost.AddListener([&] { readings.push_back(game->boostsUsed); });
    game->EventZombieKilled();
    game->EventZombieKilled();
    game->EventUpgrade();
    game->EventBoost();
    EXPECT_EQ(readings, (std::vector<int>{1, 2, 1, 1}));
    game->EventAllyUpgrade();
    game->EventWeaponUpgrade();
    EXPECT_EQ(game->SessionAllyUpgrades, 1);
    EXPECT_EQ(game->SessionWeaponUpgrades, 1);
}

}  // namespace
