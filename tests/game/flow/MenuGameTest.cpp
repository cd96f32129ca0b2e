/*
 * Checks what the in-game HUD shows and how its controls act on the stored progress. Most tests
 * call `Begin` from the shared fixture to reach Playing, change a stored value or the loop mode,
 * and then read the HUD's texts, colours and active flags. The last test goes further: its button
 * click runs through the game's states and builds another map.
 */
#include "game/flow/MenuGame.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/level/Map.h"
#include "game/meta/MenuChallenges.h"
#include "game/meta/Mission.h"
#include "tests/game/flow/MenusFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Vornik;

namespace {

class MenuGameTest : public flowtest::MenusFixture {
protected:
    engine::Text* Level() const { return hud->tLevel.Get(); }
};

TEST_F(MenuGameTest, AFirstLaunchShowsProfileLevelOneAndTheWallet) {
    Begin();
    EXPECT_EQ(data->GetInt(MenuGame::PROFIL), 1);
    EXPECT_EQ(scene.store().GetInt("Profil1"), 1);
    EXPECT_EQ(hud->tProfilLevel.Get()->text(), "1");
    EXPECT_EQ(hud->tGems.Get()->text(), "0");
    EXPECT_FALSE(hud->tCoins.Get()->text().empty());
    EXPECT_FALSE(hud->popupShop.Get()->activeSelf());

    int raised = 0;
    // Listening starts before the stored count changes, so a total of 1 means that `SetInt` and
    // `UpdateGems` together raise the event once.
    hud->OnUpdateGems.AddListener([&] { ++raised; });
    data->SetInt(Player::GEMS, 12);
    hud->UpdateGems();
    EXPECT_EQ(hud->tGems.Get()->text(), "12");
    EXPECT_EQ(raised, 1);
}

TEST_F(MenuGameTest, AProfileLevelUpPunchesTheBadgeAndSettlesBack) {
    Begin();
    engine::GameObject* badge = hud->tProfilLevel.Get()->gameObject()->parent();
    hud->LevelUpProfil();
    EXPECT_EQ(hud->tProfilLevel.Get()->text(), "2");
    EXPECT_EQ(data->GetInt(MenuGame::PROFIL), 2);
    float most = 1;
    // 18 frames are 0.3 s at 60 steps a second. The punch must reach its peak and be back at a
    // scale of exactly 1 within them.
    for (int i = 0; i < 18; ++i) {
        scene.Step();
        most = std::max(most, badge->localScale().x);
    }
    EXPECT_GT(most, 1.5f);  // a punch of 1.05 on each axis swings the badge to about twice its size
    EXPECT_EQ(badge->localScale().x, 1.0f);
}

TEST_F(MenuGameTest, TheMissionSlotFallsBackToTheLoopMissionPastTheList) {
    Begin();
    ASSERT_NE(hud->currentMission(), nullptr);
    EXPECT_EQ(hud->currentMission()->missionText, "a");
    EXPECT_EQ(hud->currentMission()->gameObject()->parent(), hud->missionPos.Get());
    // The stored mission is an index from 0, so the list's entries are 0 to 2 and 3 is the first
    // one past its end.
    data->SetInt(MenuGame::MISSION, 3);  // three missions in the list
    hud->NewMission();
    ASSERT_NE(hud->currentMission(), nullptr);
    EXPECT_EQ(hud->currentMission()->gameObject()->name(), "MissionLoop(Clone)");
}

TEST_F(MenuGameTest, LoopModeShowsItsControlsAndGreysTheLevelCaption) {
    Begin();
    // The colour authored in the scene, kept before loop mode replaces it, since leaving the mode
    // must bring it back. The trailing underscore keeps the name apart from the fixture's `scene`.
    const engine::Rgba scene_ = Level()->color;
    game->EnableLoop(true);
    EXPECT_TRUE(hud->loopShown());
    EXPECT_TRUE(hud->bNextLevel.Get()->gameObject()->activeSelf());
    EXPECT_TRUE(hud->loopFeedback.Get()->activeSelf());
    EXPECT_EQ(Level()->color, MenuGame::kLoopLevelColor);
    game->EnableLoop(false);
    EXPECT_FALSE(hud->bNextLevel.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(hud->loopFeedback.Get()->activeSelf());
    EXPECT_EQ(Level()->color, scene_);
}

TEST_F(MenuGameTest, TheNextLevelButtonLeavesLoopModeFiveMapsAhead) {
    struct Case {
        int mapLevel;
        // Five steps on from 3 is 8. From 7 they go 8, 9, 1, 2, 3.
        int after;
    } cases[] = {{3, 8}, {7, 3}};  // ten maps: map levels 1..9 wrap
    Begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mapLevel);
        data->SetInt(DataManager::LEVEL, 20);
        data->SetInt(DataManager::MAPLEVEL, c.mapLevel);
        game->EnableLoop(true);
        // Switched off so that finding challenges enabled at the end proves the click turned them
        // on.
        hud->menuChallenges.Get()->EnableChallenges(false);
        int homes = 0;
        const auto id = game->onStateChange.AddListener([&](Game::States s) { homes += s == States::Home; });
        hud->bNextLevel.Get()->Click();
        // The listener holds a reference to this round's `homes`, so it has to go before the
        // variable does, or the next round's click would write to a dead local.
        game->onStateChange.RemoveListener(id);
        EXPECT_EQ(homes, 1);
        EXPECT_EQ(game->state(), States::Playing);
        EXPECT_FALSE(game->GameLoop());
        EXPECT_FALSE(hud->bNextLevel.Get()->gameObject()->activeSelf());
        EXPECT_EQ(data->GetMapLevel(), c.after);
        EXPECT_EQ(data->GetLevel(), 20);  // loop mode only ever held the map level back
        EXPECT_EQ(game->map()->gameObject()->name(), "Map" + std::to_string(c.after - 1) + "(Clone)");
        EXPECT_TRUE(hud->menuChallenges.Get()->challengesEnabled());
        scene.Step();
    }
}

}  // namespace
