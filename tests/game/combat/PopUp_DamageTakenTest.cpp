/*
 * Spawns the damage number template into a fresh scene, sets it up with SetupPopUp and reads back
 * what the player would see. The first three tests check launch speed, text, colour, size and
 * offset straight after setup, without running a frame. The last one steps the scene through one
 * popup's whole life, from its first frame to its destruction.
 */
#include "game/combat/PopUp_DamageTaken.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "support/GameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Vornik;

namespace {

class DamagePopUpTest : public ::testing::Test {
protected:
    // A failed spawn is recorded here but can't end the test, because a fatal gtest assertion
    // needs a function returning void. The helper returns null instead, and callers must stop on
    // it with ASSERT_NE.
    PopUp_DamageTaken* Spawn() {
        engine::GameObject* go = engine::Templates::Instantiate(*scene.world, "Combat/DamagePopUp", nullptr);
        EXPECT_NE(go, nullptr);
        return go ? go->GetComponent<PopUp_DamageTaken>() : nullptr;
    }
    testsupport::GameScene scene;
};

TEST_F(DamagePopUpTest, LaunchSpeedGrowsWithTheShareOfLifeTaken) {
    // The speed is 4 + 4 × ratio with the ratio held to 0..1, so 0.5 gives 6 and both 3 and
    // infinity give 8. NaN must count as 0, or it would spread into the popup's movement.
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
    // A hit as big as late-game coins reads like them.
    p->SetupPopUp(1e30f, 1, hyper);
    EXPECT_EQ(p->text->text(), "1.0n");
    p->SetupPopUp(12345, 1, hyper);
    EXPECT_EQ(p->text->text(), "12.3K");
    ASSERT_TRUE(p->canvas);
    EXPECT_EQ(p->canvas->sortingOrder, 10);
}

// Stronger tiers read bigger, and hits in a row take different lanes so their numbers never sit
// side by side on one line.
TEST_F(DamagePopUpTest, TiersGrowAndRapidHitsTakeSeparateLanes) {
    std::vector<engine::Vec3> at;
    std::vector<float> sizes;
    for (int tier = 0; tier < PopUp_DamageTaken::kLanes; ++tier) {
        PopUp_DamageTaken* p = Spawn();
        ASSERT_NE(p, nullptr);
        // Read before SetupPopUp, which moves the popup into its lane, so that the difference
        // stored below is the lane offset alone.
        const engine::Vec3 start = p->gameObject()->position();
        p->SetupPopUp(34, 0.1f, {1, 1, 1, 1}, tier);
        at.push_back(p->gameObject()->position() - start);
        sizes.push_back(p->text->fontSize());
    }
    for (size_t i = 1; i < sizes.size(); ++i) EXPECT_GT(sizes[i], sizes[i - 1]) << "tier " << i;
    for (size_t i = 0; i < at.size(); ++i)
        for (size_t j = i + 1; j < at.size(); ++j) {
            EXPECT_GT(std::fabs(at[i].x - at[j].x), PopUp_DamageTaken::kLaneSpacing * 0.5f) << i << " " << j;
            EXPECT_GT(std::fabs(at[i].y - at[j].y), PopUp_DamageTaken::kLaneRise * 0.5f) << i << " " << j;
        }
}

TEST_F(DamagePopUpTest, PopsInDriftsUpSettlesAndIsGoneWithItsFade) {
    PopUp_DamageTaken* p = Spawn();
    ASSERT_NE(p, nullptr);
    engine::GameObject* go = p->gameObject();
    // The reference turns empty when the popup is destroyed, which the raw pointer could not tell
    // at the end of the test.
    engine::Ref<engine::GameObject> ref = go;
    const float x0 = go->position().x;
    p->SetupPopUp(5, 1, {1, 1, 1, 1});
    EXPECT_LE(std::fabs(go->position().x - x0), PopUp_DamageTaken::kLaneSpacing + 0.1f);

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

    // The steps so far ran 1, 12 (0.2 s) and 24 (0.4 s) frames. These 22 bring the count to 59,
    // where the popup must still exist, and the next two carry it past 60.
    scene.Step(60 - 1 - 12 - 24 - 1);  // one frame short of a second since the first
    ASSERT_TRUE(ref);
    scene.Step(2);
    EXPECT_FALSE(ref);
}

}  // namespace
