// A headless session on the shipped content: a new player wins the first level, the rewards fly in
// and pay (the first weapon reaching its card), the coin counter follows the wallet, and a click on
// the damage row buys a level that the hero's numbers show.
#include "app/Driver.h"
#include "app/Program.h"
#include "game/collection/UIWeapon.h"
#include "game/collection/WeaponsList.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/framework/DataManager.h"
#include "game/progression/Player.h"
#include "support/DriverSessionTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using nlohmann::json;
using Vornik::VnBehaviour;

namespace {

class UpgradeSessionTest : public testsupport::DriverSessionTest {
protected:
    UpgradeSessionTest() : DriverSessionTest(7) {}
};

TEST_F(UpgradeSessionTest, ANewPlayerWinsCollectsAndBuysDamageByClickingItsRow) {
    Ask({{"cmd", "advance"}, {"seconds", 0.1}});
    EXPECT_EQ(Store("DamageLevel"), 1);
    EXPECT_EQ(Text("**/UpDamage/tTitle"), "Damage LVL 1");

    // Kills pay at once, and the counter follows them during the fight, not only at the end.
    Ask({{"cmd", "advance"}, {"seconds", 20}});
    EXPECT_EQ(Text("**/CoinsPill/tCoins"), VnBehaviour::PLAYER.Get()->GetCoinsFormated());

    json win = Ask({{"cmd", "advance"}, {"seconds", 240}, {"until", {{"state", "Win"}}}});
    ASSERT_TRUE(win["reached"].get<bool>()) << "the first level is not won in four minutes";
    Ask({{"cmd", "advance"}, {"seconds", 0.5}});
    Ask({{"cmd", "click"}, {"path", "**/bNext"}});
    Ask({{"cmd", "advance"}, {"seconds", 4}});  // every reward has landed by now

    // The first reward of a new player is the first weapon: its card counts the copy (the draw may
    // bring more of it).
    const Vornik::MenuGame* hud = VnBehaviour::GAME.Get()->menuGame.Get();
    Vornik::UIWeapon* bat = hud->weaponList.Get()->Card("Bat");
    ASSERT_NE(bat, nullptr);
    EXPECT_EQ(Store("BatLevel"), 1);
    EXPECT_GE(Store("Bat").get<int>(), 1);

    // The counter shows the wallet.
    Vornik::Player* player = VnBehaviour::PLAYER.Get();
    json s = Ask({{"cmd", "state"}});
    EXPECT_EQ(s["coinsText"], player->GetCoinsFormated());
    EXPECT_EQ(Text("**/CoinsPill/tCoins"), player->GetCoinsFormated());

    // Enough for a level, whatever the fight paid.
    if (!player->CanBuyWithCoins(Vornik::BigNumber(100))) player->AddCoins(Vornik::BigNumber(100));
    EXPECT_TRUE(Inspect("**/UpDamage/bUpgrade")["interactable"].get<bool>());
    const float before = player->damages;
    const std::string shownBefore = Text("**/UpDamage/tStats");
    Ask({{"cmd", "click"}, {"path", "**/UpDamage/bUpgrade"}});
    EXPECT_EQ(Store("DamageLevel"), 2);
    EXPECT_GT(player->damages, before);
    EXPECT_NE(Text("**/UpDamage/tStats"), shownBefore);
    EXPECT_EQ(Text("**/UpDamage/tTitle"), "Damage LVL 2");
    EXPECT_EQ(Text("**/CoinsPill/tCoins"), player->GetCoinsFormated());
    // The first mission asked for exactly that: its collect button lights up.
    EXPECT_TRUE(Inspect("**/missionPos/Mission01(Clone)/bValidate")["interactable"].get<bool>());
    Ask({{"cmd", "click"}, {"path", "**/missionPos/Mission01(Clone)/bValidate"}});
    Ask({{"cmd", "advance"}, {"seconds", 0.1}});
    EXPECT_EQ(Store("Mission"), 1);
    EXPECT_EQ(Store("Profil"), 2);
}

TEST_F(UpgradeSessionTest, AFreeSummonPaysWithAWatchedAdvertAndReleasesItsBatch) {
    Vornik::DataManager* d = VnBehaviour::DATAMANAGER.Get();
    d->SetInt(Vornik::DataManager::LEVEL, 10);
    d->SetInt(Vornik::DataManager::MAPLEVEL, 10);
    Ask({{"cmd", "advance"}, {"seconds", 0.1}});
    Ask({{"cmd", "click"}, {"path", "**/TabInvocation/bTab"}});
    Ask({{"cmd", "advance"}, {"seconds", 0.1}});
    EXPECT_EQ(Text("**/menuPortal/tierText"), "Unlock Epic tier by reaching level 500");

    Ask({{"cmd", "ads"}, {"ready", false}});
    Ask({{"cmd", "advance"}, {"seconds", 0.1}});
    EXPECT_FALSE(Inspect("**/SummonFree/bBuy")["interactable"].get<bool>());

    Ask({{"cmd", "ads"}, {"ready", true}});
    Ask({{"cmd", "advance"}, {"seconds", 0.1}});
    ASSERT_TRUE(Inspect("**/SummonFree/bBuy")["interactable"].get<bool>());
    Ask({{"cmd", "click"}, {"path", "**/SummonFree/bBuy"}});
    Ask({{"cmd", "ads"}, {"action", "finish"}});
    Ask({{"cmd", "advance"}, {"seconds", 0.5}});
    const Vornik::MenuGame* hud = VnBehaviour::GAME.Get()->menuGame.Get();
    const auto onTheWay = [hud] {
        int n = 0;
        for (const auto* layer : {hud->rewardPos.Get(), hud->rewardsLayer.Get(), hud->rewardsLayerGone.Get()})
            n += static_cast<int>(layer->childCount());
        return n;
    };
    EXPECT_EQ(onTheWay(), 3);

    // An advert closed before its end gives nothing.
    Ask({{"cmd", "advance"}, {"seconds", 4}});
    ASSERT_EQ(onTheWay(), 0);
    // The prizes wait on the reveal's cards: the summon buttons are free again once it is closed.
    EXPECT_FALSE(Inspect("**/SummonFree/bBuy")["interactable"].get<bool>());
    Ask({{"cmd", "click"}, {"path", "**/summonReveal"}});
    Ask({{"cmd", "ads"}, {"ready", true}});
    Ask({{"cmd", "advance"}, {"seconds", 0.1}});
    Ask({{"cmd", "click"}, {"path", "**/SummonFree/bBuy"}});
    Ask({{"cmd", "ads"}, {"action", "close"}});
    Ask({{"cmd", "advance"}, {"seconds", 0.5}});
    EXPECT_EQ(onTheWay(), 0);
}

TEST_F(UpgradeSessionTest, TenFastTapsOnTheThirtySummonPayOnce) {
    Vornik::DataManager* d = VnBehaviour::DATAMANAGER.Get();
    d->SetInt(Vornik::DataManager::LEVEL, 20);
    d->SetInt(Vornik::DataManager::MAPLEVEL, 5);
    Vornik::Player* player = VnBehaviour::PLAYER.Get();
    player->AddGems(2000 - player->Gems());
    Ask({{"cmd", "advance"}, {"seconds", 0.1}});
    Click("**/TabInvocation/bTab");
    Ask({{"cmd", "advance"}, {"seconds", 0.1}});
    // One click a frame while the batch comes out: the taps after the first find the button busy.
    int refused = 0;
    for (int tap = 0; tap < 10; ++tap)
        refused +=
            session.Ask(json{{"cmd", "click"}, {"path", "**/SummonWeapons30/bBuy"}}.dump()).value("ok", true)
                ? 0
                : 1;
    EXPECT_EQ(player->Gems(), 2000 - 150);
    EXPECT_EQ(refused, 9);
}

}  // namespace
