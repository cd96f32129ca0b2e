/*
 * Plays lost runs to their end and checks where the player lands: which map level, in loop mode or
 * not, and with the shop offered or not. A loss returns home either after the menu's delay or at
 * once through the retry button, and the two paths leave different progress behind. Tests set the
 * stored levels before the map is built, since the build reads them.
 */
#include "game/flow/MenuLose.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/level/Map.h"
#include "game/meta/MenuChallenges.h"
#include "tests/game/flow/MenusFixture.h"

#include <gtest/gtest.h>

using namespace Vornik;

namespace {

class MenuLoseTest : public flowtest::MenusFixture {};

TEST_F(MenuLoseTest, LosingBeyondLevelFiveEntersLoopModeFiveMapsBack) {
    struct Case {
        const char* what;
        int level;
        int mapLevel;
        bool alreadyLooping;
        bool challenge;
        bool loopAfter;
        // Level 6 on map 6 goes back to 1. A run already looping keeps its map, so repeated losses
        // don't push it back further.
        int mapLevelAfter;
    } cases[] = {
        {"level 6", 6, 6, false, false, true, 1},
        {"level 6, map 3 wraps", 6, 3, false, false, true, 7},  // 2, 1, then 9, 8, 7 with ten maps
        {"level 5", 5, 5, false, false, false, 5},
        {"already looping", 9, 6, true, false, true, 6},
        {"a challenge", 9, 6, false, true, false, 6},
    };
    Begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data->SetInt(DataManager::LEVEL, c.level);
        data->SetInt(DataManager::MAPLEVEL, c.mapLevel);
        game->EnableLoop(c.alreadyLooping);
        resources->forceMapChallenge =
            c.challenge ? engine::TemplateRef{"Maps/Challenge"} : engine::TemplateRef{};
        // Levels, loop flag and forced map are in place by now, because entering Home builds the
        // map from them and goes on to Playing within this call.
        game->setState(States::Home);  // a fresh run on that map
        ASSERT_EQ(game->state(), States::Playing);
        // Off beforehand, so that the check at the end of the round shows that returning home
        // enabled them.
        hud->menuChallenges.Get()->EnableChallenges(false);
        game->Lose();
        EXPECT_TRUE(resources->forceMapChallenge.IsEmpty());  // a lost challenge is abandoned
        scene.StepSeconds(3.2f);
        EXPECT_EQ(game->state(), States::Playing);
        EXPECT_EQ(game->GameLoop(), c.loopAfter);
        EXPECT_EQ(hud->loopShown(), c.loopAfter);
        EXPECT_EQ(data->GetMapLevel(), c.mapLevelAfter);
        EXPECT_EQ(data->GetLevel(), c.level);
        EXPECT_EQ(game->map()->gameObject()->name(), "Map" + std::to_string(c.mapLevelAfter - 1) + "(Clone)");
        EXPECT_TRUE(hud->menuChallenges.Get()->challengesEnabled());
    }
}

TEST_F(MenuLoseTest, RetryBeforeTheDelayReturnsHomeOnceOnTheSameMap) {
    data->SetInt(DataManager::LEVEL, 8);
    data->SetInt(DataManager::MAPLEVEL, 8);
    Begin();
    int homes = 0;
    // Added after `Begin`, so the Home of the first frame isn't counted.
    game->onStateChange.AddListener([&](States s) { homes += s == States::Home; });
    game->Lose();
    scene.StepSeconds(1);
    lose->bRetry.Get()->Click();
    EXPECT_EQ(homes, 1);
    EXPECT_EQ(game->state(), States::Playing);
    // Runs well past the menu's delay: a return still pending after the click would show up as a
    // second Home.
    scene.StepSeconds(4);
    EXPECT_EQ(homes, 1);
    // The button goes straight home: the level is retried as it was, without loop mode.
    EXPECT_FALSE(game->GameLoop());
    EXPECT_EQ(data->GetMapLevel(), 8);
    EXPECT_EQ(game->NbOfGames, 1);
}

TEST_F(MenuLoseTest, TheShopIsOfferedFromTheSecondEndedRunWhateverTheLevel) {
    // The shop tab has to be unlocked for its offer to appear.
    data->SetBool("TabShop", true);
    engine::GameObject* popup = hud->popupShop.Get();
    Begin();
    game->Lose();
    scene.StepSeconds(3.2f);
    EXPECT_FALSE(popup->activeSelf());  // one ended run is not enough
    game->Lose();
    scene.StepSeconds(3.2f);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_TRUE(game->popupDisplayed);
}

}  // namespace
