// A headless session on the shipped content, driven in-process through the driver: a level won and
// paid, a level lost high enough to enter loop mode, and the way out of it.
#include "app/Driver.h"
#include "app/Program.h"
#include "game/flow/Game.h"
#include "game/framework/DataManager.h"
#include "game/level/Map.h"
#include "game/progression/Player.h"
#include "support/DriverSessionTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using nlohmann::json;
using Vornik::VnBehaviour;

namespace {

class FlowSessionTest : public testsupport::DriverSessionTest {
protected:
    // The menus' figures as the driver's state reply carries them.
    json Flow() { return State(); }
    Vornik::Game* game() const { return VnBehaviour::GAME.Get(); }
};

TEST_F(FlowSessionTest, ANewPlayerWinsIsPaidAndTheNextMapStarts) {
    Advance(0.1);
    json s = Flow();
    EXPECT_EQ(s["state"], "Playing");
    EXPECT_TRUE(s["menu"].is_null());
    EXPECT_EQ(s["tab"]["index"], 0);
    EXPECT_EQ(s["hud"]["profil"], "1");

    // The tab bar through real clicks: weapons opens, the locked shop does not.
    Click("**/TabInventory/bTab");
    EXPECT_EQ(Flow()["tab"]["name"], "TabInventory");
    Click("**/TabShop/bTab");
    s = Flow();
    EXPECT_EQ(s["tab"]["name"], "TabInventory");
    EXPECT_TRUE(s["tabs"][2]["locked"].get<bool>());
    Click("**/TabStats/bTab");

    ASSERT_TRUE(Advance(240, "Win")["reached"].get<bool>()) << "the first level is not won in four minutes";
    s = Flow();
    EXPECT_EQ(s["menu"], "Win");
    EXPECT_EQ(s["level"], 2);
    EXPECT_EQ(s["mapLevel"], 2);
    EXPECT_TRUE(s["doorClosed"].get<bool>());
    EXPECT_GT(s["rewardsOnTheWay"].get<int>(), 0);
    EXPECT_EQ(Ask({{"cmd", "store"}, {"key", "FirstWeapon"}})["value"], 1);

    Advance(0.5);
    Click("**/bNext");
    s = Flow();
    EXPECT_EQ(s["state"], "Playing");
    EXPECT_TRUE(s["menu"].is_null());
    EXPECT_FALSE(s["doorClosed"].get<bool>());
    EXPECT_EQ(game()->map()->gameObject()->name(), "Map1(Clone)");

    // The rewards keep flying after the menu has gone and pay on arrival.
    Advance(3.5);
    s = Flow();
    EXPECT_EQ(s["rewardsOnTheWay"], 0);
    const Vornik::Player* p = VnBehaviour::PLAYER.Get();
    EXPECT_TRUE(p->Coins().value > 0 || p->Gems() > 0) << "no coins nor gems paid";
    EXPECT_EQ(s["hud"]["level"], "Level 2");
    // The settings button opens the services' panel.
    Click("**/bSetting");
    EXPECT_TRUE(Ask({{"cmd", "inspect"}, {"path", "**/SettingsPanel"}})["active"].get<bool>());
    // The pointer to the first weapon is up by now.
    EXPECT_TRUE(Ask({{"cmd", "inspect"}, {"path", "Canvas/MenuGame/finger0"}})["active"].get<bool>());
}

TEST_F(FlowSessionTest, TheEndOfLevelButtonActsAfterAnInterstitial) {
    // The first chance of an interstitial after start is passed over: the button acts at once.
    ASSERT_TRUE(Advance(240, "Win")["reached"].get<bool>());
    Click("**/bNext");
    EXPECT_EQ(Flow()["state"], "Playing");

    ASSERT_TRUE(Advance(240, "Win")["reached"].get<bool>());
    Ask({{"cmd", "ads"}, {"ready", true}});
    Click("**/bNext");
    // The game is frozen under the advert: the menu's own 3 s delay does not run out.
    Advance(3.5);
    json s = Flow();
    EXPECT_TRUE(s["adShowing"].get<bool>());
    EXPECT_EQ(s["state"], "Win");
    EXPECT_EQ(s["menu"], "Win");
    Ask({{"cmd", "ads"}, {"action", "finish"}});
    Advance(0.1);
    s = Flow();
    EXPECT_FALSE(s["adShowing"].get<bool>());
    EXPECT_EQ(s["state"], "Playing");
    EXPECT_EQ(s["level"], 3);
    EXPECT_EQ(game()->map()->gameObject()->name(), "Map2(Clone)");
}

TEST_F(FlowSessionTest, ALossAtLevelTwelveEntersLoopModeAndNextLevelLeavesIt) {
    Vornik::DataManager* d = VnBehaviour::DATAMANAGER.Get();
    d->SetInt(Vornik::DataManager::LEVEL, 12);
    d->SetInt(Vornik::DataManager::MAPLEVEL, 12);
    Advance(0.1);
    ASSERT_EQ(game()->map()->gameObject()->name(), "Map11(Clone)");
    // Without upgrades the hero falls here; the loss itself is the fight's business, so a fight
    // that has become easier does not hide a fault of the menus.
    if (!Advance(120, "Lose")["reached"].get<bool>()) game()->Lose();
    json s = Flow();
    EXPECT_EQ(s["menu"], "Lose");
    EXPECT_FALSE(s["loop"].get<bool>());

    Advance(3.5);
    s = Flow();
    EXPECT_EQ(s["state"], "Playing");
    EXPECT_TRUE(s["loop"].get<bool>());
    EXPECT_TRUE(s["loopShown"].get<bool>());
    EXPECT_TRUE(s["nextLevelShown"].get<bool>());
    EXPECT_EQ(s["level"], 12);
    EXPECT_EQ(s["mapLevel"], 7);
    EXPECT_EQ(game()->map()->gameObject()->name(), "Map6(Clone)");

    Click("**/bNextLevel");
    s = Flow();
    EXPECT_EQ(s["state"], "Playing");
    EXPECT_FALSE(s["loop"].get<bool>());
    EXPECT_FALSE(s["loopShown"].get<bool>());
    EXPECT_FALSE(s["nextLevelShown"].get<bool>());
    EXPECT_EQ(s["level"], 12);
    EXPECT_EQ(s["mapLevel"], 12);
    EXPECT_EQ(game()->map()->gameObject()->name(), "Map11(Clone)");
    EXPECT_EQ(Ask({{"cmd", "store"}, {"key", "Loop"}})["value"], 0);
}

}  // namespace

namespace {

class BackKeySessionTest : public FlowSessionTest {
protected:
    bool Back() { return Ask({{"cmd", "back"}})["handled"].get<bool>(); }
};

TEST_F(BackKeySessionTest, EscapeClosesWhatIsOnTopOneAtATimeAndNothingOnTheBareHud) {
    Advance(0.1);
    EXPECT_FALSE(Back()) << "the bare HUD ignores the back key";
    EXPECT_EQ(Flow()["tab"]["index"], 0);

    // A panel goes back to the tab the HUD opens with.
    Click("**/TabInventory/bTab");
    ASSERT_EQ(Flow()["tab"]["name"], "TabInventory");
    EXPECT_TRUE(Back());
    EXPECT_EQ(Flow()["tab"]["index"], 0);

    // The settings panel, over the open tab, closes first.
    Click("**/TabInventory/bTab");
    ASSERT_TRUE(Ask({{"cmd", "settings"}, {"show", true}})["shown"].get<bool>());
    EXPECT_TRUE(Back());
    EXPECT_FALSE(Ask({{"cmd", "settings"}})["shown"].get<bool>());
    EXPECT_EQ(Flow()["tab"]["name"], "TabInventory");
    EXPECT_TRUE(Back());
    EXPECT_FALSE(Back());

    // The win menu goes on as its button would, and the next level starts.
    ASSERT_EQ(Advance(180, "Win")["state"], "Win");
    Advance(0.1);
    EXPECT_TRUE(Back());
    Advance(0.5);
    EXPECT_EQ(Flow()["state"], "Playing");
    EXPECT_TRUE(Flow()["menu"].is_null());
}

}  // namespace
