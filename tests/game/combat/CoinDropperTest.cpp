/*
 * Follows a coin through its jump out of the drop point and its flight to the HUD counter, or to a
 * fixed point when there is no counter. The tests step the scene by set times that add up, so
 * changing one moves every later check in that test. The coin is destroyed on arrival, which is
 * why a Ref watches it.
 */
#include "game/combat/CoinDropper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "support/GameScene.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vornik;

namespace {

float Distance(engine::Vec3 a, engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

TEST(CoinDropperTest, CoinJumpsOutThenFliesIntoTheCounterAndIsGone) {
    testsupport::GameScene scene;
    engine::World& world = *scene.world;
    auto* dropper = world.CreateObject("Dropper")->AddComponent<CoinDropper>();
    engine::GameObject* hud = world.CreateObject("Hud");
    engine::GameObject* counter = world.CreateObject("coinsPos", hud);
    counter->SetLocalPosition({5, 8, 0});
    dropper->coinParent = hud;
    dropper->coinsPos = counter;
    dropper->_coin = engine::TemplateRef{"Combat/Coin"};

    const engine::Vec3 spawn{1, 2, 0};
    dropper->DropCollectable(spawn, 1.5f);
    engine::GameObject* coin = hud->Find("Coin(Clone)");
    ASSERT_NE(coin, nullptr);
    // The raw pointer dangles once the coin is destroyed, so the Ref is checked before the coin is
    // read again.
    engine::Ref<engine::GameObject> ref = coin;
    EXPECT_FLOAT_EQ(Distance(coin->position(), spawn), 0);

    scene.StepSeconds(0.3f);
    EXPECT_GT(coin->position().y, spawn.y);  // in the air

    scene.StepSeconds(0.27f);  // landed and taken off the HUD
    ASSERT_TRUE(ref);
    EXPECT_EQ(coin->parent(), nullptr);
    // It lands at most 1 away from the spawn point; the extra 1e-4 absorbs float rounding.
    EXPECT_LE(Distance(coin->position(), spawn), 1.0f + 1e-4f);

    // The counter may move during the flight: the coin follows it.
    counter->SetLocalPosition({-4, 9, 0});
    scene.StepSeconds(0.45f);
    ASSERT_TRUE(ref);
    // The spawn point is at x = 1 too, so a negative x is only possible if the coin turned to the
    // moved counter.
    EXPECT_LT(coin->position().x, 0);  // the old counter was at x = 5
    EXPECT_LT(Distance(coin->position(), counter->position()), 2.5f);
    scene.StepSeconds(0.1f);
    EXPECT_FALSE(ref);
}

TEST(CoinDropperTest, WithoutACounterCoinsFlyToTheTargetPointAndWithoutATemplateNothingDrops) {
    testsupport::GameScene scene;
    engine::World& world = *scene.world;
    auto* dropper = world.CreateObject("Dropper")->AddComponent<CoinDropper>();
    dropper->DropCollectable({0, 0, 0}, 1);
    // With no template set, the drop ends without creating a child.
    EXPECT_EQ(dropper->gameObject()->childCount(), 0u);

    dropper->_coin = engine::TemplateRef{"Combat/Coin"};
    dropper->targetPoint = {0, 10, 0};
    engine::GameObject* coin = engine::Templates::Instantiate(world, "Combat/Coin", nullptr);
    engine::Ref<engine::GameObject> ref = coin;
    // Called directly, this skips the jump out and starts the flight at once.
    dropper->JumpToCoinBag(coin);
    scene.StepSeconds(0.46f);
    ASSERT_TRUE(ref);
    // After 0.46 s the coin is past 8 of the 10 units; 0.1 s later it has arrived and is gone.
    EXPECT_GT(coin->position().y, 8);
    scene.StepSeconds(0.1f);
    EXPECT_FALSE(ref);
}

}  // namespace
