/*
 * Checks that the level progress bar clamps its input, slides over time with SetSliderValue and
 * jumps with ForceSetSliderValue. A slide advances only while the scene is stepped, whereas a
 * forced value can be read back at once.
 */
#include "game/flow/UI_LevelProgressBar.h"

#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "support/GameScene.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Vornik;

namespace {

class ProgressBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene.Load("Scenes/Menus"));
        scene.Step(2);  // the map sets its bar on its first frame
        bar = VnBehaviour::GAME.Get()->menuGame.Get()->levelProgressBar.Get();
        ASSERT_NE(bar, nullptr);
    }
    testsupport::GameScene scene;
    UI_LevelProgressBar* bar = nullptr;
};

TEST_F(ProgressBarTest, ValuesAreClampedAndNotANumberShowsAnEmptyBar) {
    struct Case {
        float value;
        float fill;
    } cases[] = {{1.7f, 1},
                 {-0.2f, 0},
                 {0.25f, 0.25f},
                 {std::numeric_limits<float>::quiet_NaN(), 0},
                 {std::numeric_limits<float>::infinity(), 1}};
    for (const Case& c : cases) {
        // Starting from the middle makes an end result of 0 or 1 a real change in either
        // direction.
        bar->ForceSetSliderValue(0.5f);
        bar->SetSliderValue(c.value);
        scene.StepSeconds(0.2f);
        EXPECT_FLOAT_EQ(bar->fill(), c.fill) << "slide to " << c.value;
        bar->ForceSetSliderValue(0.5f);
        bar->ForceSetSliderValue(c.value);
        EXPECT_FLOAT_EQ(bar->fill(), c.fill) << "set to " << c.value;
    }
}

TEST_F(ProgressBarTest, ASlideTakesAFractionOfASecondAndAForcedValueStopsIt) {
    bar->ForceSetSliderValue(0);
    bar->SetSliderValue(1);
    // Three frames must land inside the slide; the further 0.1 seconds must finish it.
    scene.Step(3);
    EXPECT_GT(bar->fill(), 0);
    EXPECT_LT(bar->fill(), 1);
    scene.StepSeconds(0.1f);
    EXPECT_EQ(bar->fill(), 1);

    bar->SetSliderValue(0.2f);
    scene.Step(2);
    bar->ForceSetSliderValue(0.9f);  // a new level: the bar jumps and the old slide is gone
    // Longer than a whole slide, so one that survived would have pulled the bar to 0.2 by now.
    scene.StepSeconds(0.3f);
    EXPECT_EQ(bar->fill(), 0.9f);
}

}  // namespace
