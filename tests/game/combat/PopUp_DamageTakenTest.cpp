#include "game/combat/PopUp_DamageTaken.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "support/GameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Vornik;

namespace {

class DamagePopUpTest : public ::testing::Test {
protected:
    PopUp_DamageTaken* Spawn() {
        engine::GameObject* go = engine::Templates::Instantiate(*scene.world, "Combat/DamagePopUp", nullptr);
        EXPECT_NE(go, nullptr);
        return go ? go->GetComponent<PopUp_DamageTaken>() : nullptr;
    }
    testsupport::GameScene scene;
};

TEST_F(DamagePopUpTest, LaunchSpeedGrowsWithTheShareOfLifeTaken) {
    struct Case {
        float ratio;
        float speed;
    } cases[] = {
        {0, 4},
        {0.5f, 6},
        {1, 8},
        {3, 8},
        {-1, 4},
        {std::numeric_limits<float>::infinity(), 8},
        {std::numeric_limits<float>::quiet_NaN(), 4},
    };
    for (const Case& c : cases) {
        PopUp_DamageTaken* p = Spawn();
        ASSERT_NE(p, nullptr);
        p->SetupPopUp(12, c.ratio, {1, 0, 0, 1});
        EXPECT_FLOAT_EQ(p->currentSpeed(), c.speed) << c.ratio;
    }
}

TEST_F(DamagePopUpTest, ShowsTheDamageInTheHitsColour) {
    PopUp_DamageTaken* p = Spawn();
    ASSERT_NE(p, nullptr);
    const engine::Rgba hyper{0.72f, 0, 1, 1};
    p->SetupPopUp(37, 0.1f, hyper);
    EXPECT_EQ(p->text->text(), "37");
    EXPECT_EQ(p->text->color, hyper);
    // A hit bigger than any int still shows a number.
    p->SetupPopUp(1e30f, 1, hyper);
    EXPECT_EQ(p->text->text(), std::to_string(std::numeric_limits<int>::max()));
    ASSERT_TRUE(p->canvas);
    EXPECT_EQ(p->canvas->sortingOrder, 10);
}

TEST_F(DamagePopUpTest, PopsInDriftsUpSettlesAndIsGoneWithItsFade) {
    PopUp_DamageTaken* p = Spawn();
    ASSERT_NE(p, nullptr);
    engine::GameObject* go = p->gameObject();
    engine::Ref<engine::GameObject> ref = go;
    const float x0 = go->position().x;
    p->SetupPopUp(5, 1, {1, 1, 1, 1});
    EXPECT_LE(std::fabs(go->position().x - x0), 0.2f);

    scene.Step();
    const float tilt = go->localEulerAngles().z;
    EXPECT_EQ(tilt, std::round(tilt));
    EXPECT_GE(tilt, -14);
    EXPECT_LE(tilt, 13);
    EXPECT_LT(go->localScale().x, 0.5f);

    scene.StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(go->localScale().x, 0.5f);
    const float y = go->localPosition().y;
    scene.StepSeconds(0.4f);
    // Settled back to the resting drift after half its life, and still rising.
    EXPECT_FLOAT_EQ(p->currentSpeed(), 1);
    EXPECT_GT(go->localPosition().y, y);
    EXPECT_GT(p->text->color.a, 0);

    scene.Step(60 - 1 - 12 - 24 - 1);  // one frame short of a second since the first
    ASSERT_TRUE(ref);
    scene.Step(2);
    EXPECT_FALSE(ref);
}

}  // namespace
