/*
 * Follows single reward objects from the HUD's reward position along their flight to the moment
 * they pay, on arrival or earlier when the game is paused. Make builds each reward, then the test
 * steps the scene to chosen moments and reads the player, the stored data or the weapon's card.
 * The references the tests hold turn empty when a reward is destroyed, which shows that it is
 * gone. A separate table checks where the rewards of a batch are placed.
 */
#include "game/collection/ItemReward.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/collection/UIWeapon.h"
#include "game/collection/WeaponsList.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/flow/Tab.h"
#include "game/framework/DataManager.h"
#include "game/progression/Player.h"
#include "support/GameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Vornik;

namespace {

using testsupport::Value;

// Rewards made under the HUD of tests/content/Scenes/Rosters, whose weapons panel holds RareGun.
class ItemRewardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene.Load("Scenes/Rosters"));
        scene.Step();
        data = VnBehaviour::DATAMANAGER.Get();
        player = VnBehaviour::PLAYER.Get();
        hud = VnBehaviour::GAME.Get()->menuGame.Get();
    }
    ItemReward* Make(const std::function<void(ItemReward&)>& prize) {
        engine::GameObject* o = scene.world->CreateObject("Prize");
        o->AddComponent<engine::RectTransform>();
        // Kept inactive until its prize is filled in and it sits under the HUD, so the reward
        // never runs half set up.
        o->SetActive(false);
        ItemReward* r = o->AddComponent<ItemReward>();
        prize(*r);
        o->SetParent(hud->rewardPos.Get());
        o->SetActive(true);
        return r;
    }
    engine::GameObject* Tab(int i) { return hud->tabs[static_cast<size_t>(i)].Get()->gameObject(); }

    testsupport::GameScene scene;
    DataManager* data = nullptr;
    Player* player = nullptr;
    MenuGame* hud = nullptr;
};

TEST_F(ItemRewardTest, ACoinRewardPaysItsCoinsTimesThePlayerLevelOnArrival) {
    data->SetInt(DataManager::LEVEL, 12);
    // Held as a Ref and not as Make's raw pointer, since the reward destroys itself and the test
    // checks for that.
    engine::Ref<ItemReward> r = Make([](ItemReward& x) { x.coins = BigNumber(50); });
    scene.StepSeconds(2.5f);
    EXPECT_EQ(Value(player->Coins()), 0);
    scene.StepSeconds(0.4f);
    // 50 coins × level 12. Nothing was paid at 2.5 s, so the payment falls between 2.5 and 2.9 s.
    EXPECT_NEAR(Value(player->Coins()), 600, 1e-9);
    scene.Step();
    EXPECT_FALSE(r);
}

TEST_F(ItemRewardTest, ASaveWhileARewardIsOnItsWayPaysItOnceAndWritesTheCoins) {
    data->SetInt(DataManager::LEVEL, 3);
    engine::Ref<ItemReward> coinsOnTheWay = Make([](ItemReward& x) { x.coins = BigNumber(10); });
    // Read before the gem reward exists, as the baseline for the checks below.
    const int gems = player->Gems();
    engine::Ref<ItemReward> gemsOnTheWay = Make([](ItemReward& x) { x.gems = 4; });
    scene.StepSeconds(1.0f);  // popped up, not yet flown
    ASSERT_TRUE(coinsOnTheWay);
    data->OnPause(true);  // the game goes to the background
    // Coins are multiplied by the level, 10 × 3 = 30, but gems are not: the 4 are added as they
    // are.
    EXPECT_NEAR(Value(player->Coins()), 30, 1e-9);
    EXPECT_EQ(player->Gems(), gems + 4);
    EXPECT_NE(data->GetString(Player::COINS).find("30"), std::string::npos) << data->GetString(Player::COINS);
    scene.StepSeconds(3.0f);  // the flights would have ended here
    EXPECT_NEAR(Value(player->Coins()), 30, 1e-9) << "paid once";
    EXPECT_EQ(player->Gems(), gems + 4);
    EXPECT_FALSE(coinsOnTheWay);
    EXPECT_FALSE(gemsOnTheWay);
}

TEST_F(ItemRewardTest, AWeaponRewardFliesToTheWeaponsTabAndAddsACopyToItsCard) {
    engine::Ref<ItemReward> r =
        Make([](ItemReward& x) { x.Weapon = engine::TemplateRef{"Collection/RareGun"}; });
    scene.StepSeconds(1.8f);
    ASSERT_TRUE(r);
    // By 1.8 s the target is chosen and the reward is still in flight; both must hold for this
    // check.
    EXPECT_EQ(r->finalPos(), Tab(ItemReward::kWeaponsTab));
    scene.StepSeconds(1.2f);
    UIWeapon* gun = hud->weaponList.Get()->Card("RareGun");
    EXPECT_EQ(gun->tLevel.Get()->text(), "LV.1");
    // One copy owned of the two the card asks for.
    EXPECT_EQ(gun->tCount.Get()->text(), "1/2");
    EXPECT_FALSE(r);
}

TEST_F(ItemRewardTest, ACoinAndWeaponTemplateFliesToTheWeaponsTabButPaysOnlyCoins) {
    engine::Ref<ItemReward> r = Make([](ItemReward& x) {
        x.coins = BigNumber(5);
        x.Weapon = engine::TemplateRef{"Collection/RareGun"};
    });
    scene.StepSeconds(1.8f);
    // The weapon decides where the reward flies, the coins decide what it pays, so the stored
    // count of RareGun stays 0.
    EXPECT_EQ(r->finalPos(), Tab(ItemReward::kWeaponsTab));
    scene.StepSeconds(1.2f);
    EXPECT_NEAR(Value(player->Coins()), 5, 1e-9);
    EXPECT_EQ(data->GetInt("RareGun"), 0);
}

TEST_F(ItemRewardTest, ADisplayOnlyCopyStaysPutAndPaysNothing) {
    engine::Ref<ItemReward> r = Make([](ItemReward& x) {
        x.displayOnly = true;
        x.gems = 7;
    });
    const int gems = player->Gems();
    // Well past the 2.9 s by which a normal reward has paid and gone.
    scene.StepSeconds(4);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->gameObject()->parent(), hud->rewardPos.Get());
    EXPECT_EQ(r->finalPos(), nullptr);
    EXPECT_EQ(player->Gems(), gems);
}

TEST(RewardSlotOffsetTest, RowsCentredOnThePointThenStartingAgain) {
    struct Case {
        int index;
        engine::Vec2 expected;
    } cases[] = {
        {0, {-400, 0}}, {2, {0, 0}}, {4, {400, 0}},  // the first row, centred
        {5, {-400, -200}},                            // the next row goes down
        {14, {400, -400}},                            // the last place
        {15, {-400, 0}},                              // a batch larger than the places starts again
    };
    for (const Case& c : cases) {
        // Five to a row, 15 places, 200 apart: x is (index % 5 - 2) × 200 and y drops 200 per row.
        // Index 14 is column 4 of row 2, so (400, -400); index 15 wraps round to place 0.
        const engine::Vec2 at = RewardSlotOffset(c.index, 5, 15, 200);
        EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.index;
        EXPECT_FLOAT_EQ(at.y, c.expected.y) << c.index;
    }
}

}  // namespace
