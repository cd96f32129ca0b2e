// A headless session on the shipped content: a player at level 40 with gems opens the shop, buys a
// deal that pays its batch, sees the next day's deals once the clock passes the reset hour, then buys
// a skin that changes the hero's look and numbers.
#include "app/Driver.h"
#include "app/Program.h"
#include "engine/scene2d/ShapeRenderer.h"
#include "game/combat/Character.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/flow/Tab.h"
#include "game/framework/DataManager.h"
#include "game/progression/Player.h"
#include "support/DriverSessionTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using nlohmann::json;
using Vornik::VnBehaviour;

namespace {

class ShopSessionTest : public testsupport::DriverSessionTest {
protected:
    // The wall clock keeps running between requests: about five hours to the 15:00 reset.
    static bool AboutFiveHours(const json& text) {
        const std::string t = text.get<std::string>();
        return t == "05:00:00" || t.rfind("04:59:", 0) == 0;
    }
};

TEST_F(ShopSessionTest, ABuyerAtLevelFortyGetsADealTomorrowsDealsAndAStrongerLook) {
    Ask({{"cmd", "clock"}, {"setUtc", "2026-12-23T10:00:00Z"}});
    Ask({{"cmd", "advance"}, {"seconds", 0.1}});
    Vornik::DataManager* data = VnBehaviour::DATAMANAGER.Get();
    Vornik::Player* player = VnBehaviour::PLAYER.Get();
    data->SetInt(Vornik::DataManager::LEVEL, 40);
    data->SetBool("TabShop", true);
    player->AddGems(500);
    VnBehaviour::GAME.Get()->menuGame.Get()->tabs[2].Get()->CheckLock();

    Ask({{"cmd", "click"}, {"path", "**/TabShop/bTab"}});
    Ask({{"cmd", "advance"}, {"seconds", 0.1}});
    json s = State();
    EXPECT_TRUE(AboutFiveHours(s["shop"]["countdown"])) << s["shop"]["countdown"];
    const json today = s["shop"]["deals"];
    // The slots from level 40 down are on offer; the later ones wait for their level, drawn then.
    int open = 0;
    for (const json& d : today) {
        open += d["open"].get<bool>();
        EXPECT_EQ(d["reward"].get<std::string>().empty(), !d["open"].get<bool>()) << d.dump();
    }
    EXPECT_EQ(open, 4);

    Ask({{"cmd", "click"}, {"path", "**/deals/deal1/bBuy"}});
    s = State();
    EXPECT_EQ(s["gems"], 500 - today[1]["price"].get<int>());
    EXPECT_TRUE(s["shop"]["deals"][1]["bought"].get<bool>());
    EXPECT_EQ(s["rewardsOnTheWay"], today[1]["items"]);
    Ask({{"cmd", "advance"}, {"seconds", 4}});
    EXPECT_EQ(State()["rewardsOnTheWay"], 0);

    // The next day after the reset hour: fresh deals, none bought.
    Ask({{"cmd", "clock"}, {"advanceSeconds", 86400}});
    Ask({{"cmd", "advance"}, {"seconds", 0.1}});
    s = State();
    for (const json& d : s["shop"]["deals"]) EXPECT_FALSE(d["bought"].get<bool>());
    EXPECT_TRUE(AboutFiveHours(s["shop"]["countdown"])) << s["shop"]["countdown"];

    const int gems = s["gems"].get<int>();
    const float damages = s["player"]["damages"].get<float>();
    const std::string bodyBefore = player->character.Get()->body.Get()->shape.path;
    Ask({{"cmd", "click"}, {"path", "**/menuShop/bSkins"}});
    const int price = std::stoi(
        Ask({{"cmd", "inspect"}, {"path", "**/skins/Crimson/bBuy/tPrice"}})["text"].get<std::string>());
    ASSERT_GT(price, 0);
    ASSERT_GE(gems, price);
    Ask({{"cmd", "click"}, {"path", "**/skins/Crimson/bBuy"}});
    s = State();
    EXPECT_EQ(s["shop"]["skin"], "Crimson");
    EXPECT_EQ(s["gems"], gems - price) << "a skin is the player's at the first tap, for its price";
    EXPECT_GT(s["player"]["damages"].get<float>(), damages);
    EXPECT_NE(player->character.Get()->body.Get()->shape.path, bodyBefore);
    EXPECT_EQ(Ask({{"cmd", "inspect"}, {"path", "**/skins/Crimson/bBuy/tPrice"}})["text"], "Equipped");
    EXPECT_EQ(Ask({{"cmd", "store"}, {"key", "Crimson_Unlocked"}})["value"], 1);
}

}  // namespace
