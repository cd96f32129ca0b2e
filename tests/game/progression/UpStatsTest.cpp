/*
 * Drives the upgrade rows of a loaded HUD scene and checks the saved levels, the wallet and what
 * the rows display. A purchase goes through TryToBuy, which charges the price of the current
 * level, raises the level held by the DataManager and refreshes the texts. It is reached either
 * directly or by pressing the button's ButtonUpStats, which repeats it while time is stepped. The
 * tests share a fixture that loads the scene afresh, and coins given to the player refresh the
 * rows on their own.
 */
#include "game/progression/UpStats.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/framework/DataManager.h"
#include "game/progression/ButtonUpStats.h"
#include "game/progression/Player.h"
#include "support/GameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Vornik;

namespace {

using testsupport::Value;

// tests/content/Scenes/Upgrades: a HUD whose upStats are, by position, damage, life, regeneration
// (gated by damage level 3), attack speed, rewards, critical and a disk-priced row (3 disks per
// level). Coin rows cost 10 × 1.5^(L−1).
class UpStatsTest : public ::testing::Test {
protected:
    // The order must match the HUD's upStats, because row() uses these values as indexes. Crit is
    // also passed to the player's StatLevel.
    enum Row { Damage, Life, Regen, Speed, Rewards, Crit, Disks };

    // The scene is stepped once before the shared objects are fetched. The size check at the end
    // protects row(), which indexes without a check of its own.
    void SetUp() override {
        ASSERT_TRUE(scene.Load("Scenes/Upgrades"));
        scene.Step();
        game = VnBehaviour::GAME.Get();
        data = VnBehaviour::DATAMANAGER.Get();
        player = VnBehaviour::PLAYER.Get();
        ASSERT_TRUE(game && data && player);
        hud = game->menuGame.Get();
        ASSERT_TRUE(hud);
        ASSERT_EQ(hud->upStats.size(), 7u);
    }

    UpStats& row(Row r) { return *hud->upStats[r].Get(); }
    std::string PriceText(Row r) { return row(r).tPrice.Get()->text(); }
    void Give(double coins) { player->AddCoins(BigNumber(coins)); }
    // The hold component sits on the button's object, not on the row's.
    ButtonUpStats& Hold(Row r) { return *row(r).bUpgrade.Get()->gameObject()->GetComponent<ButtonUpStats>(); }
    bool ScrollOn() { return hud->scrollRect.Get()->enabled(); }

    testsupport::GameScene scene;
    Game* game = nullptr;
    DataManager* data = nullptr;
    Player* player = nullptr;
    MenuGame* hud = nullptr;
    engine::PointerEventData pointer;
};

TEST_F(UpStatsTest, FreshInstallStartsEveryRowAtLevelOneAtItsBasePrice) {
    // The levels are stored as 1 on a fresh install, not left at zero, which the price formulas
    // depend on.
    for (const char* key : {"DamageLevel", "LifeLevel", "RegenLevel", "DiskChallengeLevel"})
        EXPECT_EQ(data->GetInt(key), 1) << key;
    // Coin prices show one decimal, disk prices are whole numbers.
    EXPECT_EQ(PriceText(Damage), "10.0");
    EXPECT_EQ(PriceText(Disks), "3");
    EXPECT_EQ(row(Damage).tTitle.Get()->text(), "Damage<color=yellow> LVL 1</color>");
}

TEST_F(UpStatsTest, CoinPriceGrowsGeometricallyAndEachPurchaseChargesTheLevelBeforeIt) {
    struct Case {
        int level;
        double price;
    };
    // Level 6, for example, costs 10 × 1.5^5 = 75.9375.
    for (Case c : {Case{1, 10}, Case{2, 15}, Case{3, 22.5}, Case{6, 10 * std::pow(1.5, 5)}})
        EXPECT_NEAR(Value(row(Damage).CoinPrice(c.level)), c.price, 1e-6) << "level " << c.level;

    Give(100);
    // The first purchase charges the level 1 price of 10, the second the level 2 price of 15,
    // which leaves 75. The row then shows the level 3 price, 22.5, which has not been charged.
    row(Damage).TryToBuy();
    row(Damage).TryToBuy();
    EXPECT_EQ(data->GetInt("DamageLevel"), 3);
    EXPECT_NEAR(Value(player->Coins()), 100 - 10 - 15, 1e-9);
    EXPECT_EQ(PriceText(Damage), "22.5");
    EXPECT_EQ(row(Damage).tTitle.Get()->text(), "Damage<color=yellow> LVL 3</color>");
    EXPECT_EQ(game->SessionUpgrades, 2);
}

TEST_F(UpStatsTest, AVeryHighLevelKeepsAFiniteGrowingPrice) {
    // 1.5^3000 overflows a double; the price must stay chargeable and keep growing.
    const BigNumber a = row(Damage).CoinPrice(3000);
    const BigNumber b = row(Damage).CoinPrice(3001);
    EXPECT_TRUE(std::isfinite(a.value));
    // The price at level 3000 is near 10^529, beyond the range of a double, so its size has to be
    // carried by the exponent while value stays finite.
    EXPECT_GT(a.exponent, 300);
    EXPECT_TRUE(a < b);
}

TEST_F(UpStatsTest, PriceTurnsRedAndTheButtonOffWhenUnaffordable) {
    EXPECT_EQ(row(Damage).tPrice.Get()->color, UpStats::kTooExpensiveColor);
    EXPECT_FALSE(row(Damage).bUpgrade.Get()->interactable());
    // Called directly, this bypasses the disabled button, so TryToBuy itself has to refuse when
    // the coins fall short.
    row(Damage).TryToBuy();
    EXPECT_EQ(data->GetInt("DamageLevel"), 1);

    // Exactly the price is enough: a balance equal to the cost counts as affordable.
    Give(10);  // the wallet refreshes the HUD, which refreshes every row
    EXPECT_EQ(row(Damage).tPrice.Get()->color, UpStats::kAffordableColor);
    EXPECT_TRUE(row(Damage).bUpgrade.Get()->interactable());
}

TEST_F(UpStatsTest, HoldingBuysAtOnceThenRepeatsUntilReleasedAndStopsBuyingWhenCoinsRunOut) {
    Give(50);  // 10 + 15 + 22.5 = 47.5: three levels, not four
    ButtonUpStats& hold = Hold(Damage);
    // The first purchase happens inside this call, before any time is stepped, and scrolling is
    // off from here until the hold ends.
    hold.OnPointerDown(pointer);
    EXPECT_FALSE(ScrollOn());
    EXPECT_EQ(data->GetInt("DamageLevel"), 2);
    EXPECT_TRUE(row(Damage).InBuyState());
    // Still short of the 0.3 s wait before the first repeat; after that one, a purchase is tried
    // every 0.1 s.
    scene.StepSeconds(0.2f);
    EXPECT_EQ(data->GetInt("DamageLevel"), 2);
    scene.StepSeconds(0.1f);  // 0.3 s: the first repeat
    EXPECT_EQ(data->GetInt("DamageLevel"), 3);
    scene.StepSeconds(0.1f);
    EXPECT_EQ(data->GetInt("DamageLevel"), 4);
    scene.StepSeconds(0.3f);  // out of coins: attempts go on but buy nothing
    EXPECT_EQ(data->GetInt("DamageLevel"), 4);
    EXPECT_NEAR(Value(player->Coins()), 2.5, 1e-9);
    // The buy state drops once an attempt fails, even though the button is still held.
    EXPECT_FALSE(row(Damage).InBuyState());

    // Makes 42.5 coins, enough for the level 4 price of 33.75 but not for the 50.625 after it.
    Give(40);  // the repeat is still running while held
    scene.StepSeconds(0.1f);
    EXPECT_EQ(data->GetInt("DamageLevel"), 5);

    hold.OnPointerUp(pointer);
    EXPECT_TRUE(ScrollOn());
    EXPECT_FALSE(row(Damage).InBuyState());
    // Enough for several more levels, so an unchanged level shows that the repeat has stopped, not
    // that the coins ran out.
    Give(1000);
    scene.StepSeconds(0.5f);
    EXPECT_EQ(data->GetInt("DamageLevel"), 5);
}

TEST_F(UpStatsTest, HidingTheRowMidHoldEndsTheHold) {
    Give(1000);
    Hold(Damage).OnPointerDown(pointer);
    // Deactivating the row has to end the hold without a pointer-up. Showing it again must not
    // resume the repeat, so the level stays at 2 from the press itself.
    row(Damage).gameObject()->SetActive(false);
    EXPECT_TRUE(ScrollOn());
    row(Damage).gameObject()->SetActive(true);
    scene.StepSeconds(0.5f);
    EXPECT_EQ(data->GetInt("DamageLevel"), 2);
}

TEST_F(UpStatsTest, GateShowsTheLockUntilTheGatingRowReachesItsLevelButNeverBlocksAPurchase) {
    engine::GameObject* lock = row(Regen).locker.Get();
    EXPECT_TRUE(lock->activeSelf());
    EXPECT_FALSE(row(Speed).locker.Get()->activeSelf());  // no gate

    Give(1000);
    // The row is still locked here and the purchase goes through all the same: the gate only
    // controls what is displayed.
    row(Regen).TryToBuy();
    EXPECT_EQ(data->GetInt("RegenLevel"), 2);
    // Damage reaches level 2, one short of the gate, so the lock stays. The next purchase hides it
    // at once, without a frame being stepped.
    row(Damage).TryToBuy();
    EXPECT_TRUE(lock->activeSelf());
    row(Damage).TryToBuy();  // damage level 3
    EXPECT_FALSE(lock->activeSelf());
}

TEST_F(UpStatsTest, DiskRowCostsLevelTimesItsBaseInDisks) {
    // The two purchases cost 3 × 1 and 3 × 2, which leaves 1 disk. The third would cost 9 and is
    // refused, so the level stays at 3.
    player->AddDisk(10);
    row(Disks).TryToBuy();  // 3
    row(Disks).TryToBuy();  // 6
    EXPECT_EQ(player->Disks(), 1);
    EXPECT_EQ(PriceText(Disks), "9");
    row(Disks).TryToBuy();
    EXPECT_EQ(data->GetInt("DiskChallengeLevel"), 3);
    EXPECT_FALSE(row(Disks).bUpgrade.Get()->interactable());
}

TEST_F(UpStatsTest, ADiskRowAndTheCoinRowOfItsTitleKeepLevelsOfTheirOwn) {
    // A save of the version whose disk rows shared the coin row's level: the critical row at 7.
    UpStats& coin = row(Crit);
    // Writes the level straight under the coin row's key, made of its title and the suffix. The
    // disk row created below has the same title, so it must keep its level under a different key.
    data->SetInt(coin.title + UpStats::LEVEL_SUFFIX, 7);
    engine::GameObject* o = scene.world->CreateObject("ChallengeCrit");
    UpStats* disk = o->AddComponent<UpStats>();
    disk->title = coin.title;
    disk->diskPriceBase = 1;
    scene.Step();
    EXPECT_EQ(disk->Level(), 1);  // takes no level from the coin row
    EXPECT_EQ(disk->DiskPrice(disk->Level()), 1);

    player->AddDisk(10);
    Give(1e9);
    // The level was written directly to the saved data, so the stats are recomputed first to make
    // the chance read below a baseline for level 7.
    player->SetStats();
    const float chanceBefore = player->criticalChances;
    const std::string coinPrice = PriceText(Crit);
    disk->TryToBuy();
    disk->TryToBuy();
    EXPECT_EQ(disk->Level(), 3);
    EXPECT_EQ(player->Disks(), 7);  // 1 + 2
    EXPECT_EQ(coin.Level(), 7);
    // Refreshes the coin row before its price is compared, so that a stale text cannot hide a
    // change.
    coin.UpdateUpgrade();
    EXPECT_EQ(PriceText(Crit), coinPrice);
    // The disk levels still make the stat stronger, as two coin levels would.
    EXPECT_GT(player->criticalChances, chanceBefore);
    // A disk row at level 1 adds nothing: 7 + (3 − 1) = 9.
    EXPECT_EQ(player->StatLevel(Crit), 9);

    coin.TryToBuy();
    EXPECT_EQ(coin.Level(), 8);
    EXPECT_EQ(disk->Level(), 3);
    EXPECT_EQ(disk->DiskPrice(disk->Level()), 3);
}

TEST_F(UpStatsTest, RewardsRowDuringAWinRaisesTheSavedCountOnly) {
    Give(1000);
    const int before = data->GetInt(Player::REWARD_NB);
    row(Rewards).TryToBuy();
    EXPECT_EQ(data->GetInt(Player::REWARD_NB), before + 1);
    EXPECT_EQ(player->rewardsNb, before + 1);

    // During a win the purchase is saved, but the count in play and the text stay as they were.
    // Saved and live counts therefore differ by one at the end.
    game->setState(Game::States::Win);
    row(Rewards).TryToBuy();
    EXPECT_EQ(data->GetInt(Player::REWARD_NB), before + 2);
    EXPECT_EQ(player->rewardsNb, before + 1);
    EXPECT_EQ(row(Rewards).tStats.Get()->text(), std::to_string(before + 1));
}

TEST_F(UpStatsTest, TutorialPointersFollowTheDamageAndLifeLevels) {
    Give(100000);
    for (int i = 0; i < 3; ++i) row(Damage).TryToBuy();  // level 4
    EXPECT_TRUE(row(Damage).bUpgrade.Get()->gameObject()->Find("finger"));
    row(Damage).TryToBuy();  // level 5: the pointer goes
    row(Damage).TryToBuy();
    // The damage pointer is removed altogether, and the lookup is made after a step. The life
    // pointer further down is only hidden, so it can still be found and its active flag is checked
    // instead.
    scene.Step();
    EXPECT_EQ(row(Damage).bUpgrade.Get()->gameObject()->Find("finger"), nullptr);

    UpStats& life = row(Life);
    // Damage is at level 6 by now and life goes from 1 to 2, so both conditions hold. Three more
    // purchases bring life to 5 and hide the pointer.
    life.TryToBuy();  // its text refresh re-evaluates the pointer: damage ≥ 5, life ≤ 4
    EXPECT_TRUE(life.bUpgrade.Get()->gameObject()->Find("finger")->activeSelf());
    for (int i = 0; i < 3; ++i) life.TryToBuy();  // life level 5
    EXPECT_FALSE(life.bUpgrade.Get()->gameObject()->Find("finger")->activeSelf());
}

}  // namespace
