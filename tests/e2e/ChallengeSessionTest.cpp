// A headless session on the shipped content: a level-40 player with a few hundred upgrades opens the
// challenges tab, plays the Butcher, wins it, collects three disks and spends two on a disk row.
#include "game/framework/DataManager.h"
#include "game/progression/Player.h"
#include "support/DriverSessionTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using nlohmann::json;
using Vornik::VnBehaviour;

namespace {

class ChallengeSessionTest : public testsupport::DriverSessionTest {};

TEST_F(ChallengeSessionTest, ALevelFortyPlayerWinsTheButcherAndSpendsTheDisks) {
    // Before the first frame, so the first map already starts at level 40.
    Vornik::DataManager* d = VnBehaviour::DATAMANAGER.Get();
    d->SetInt(Vornik::DataManager::LEVEL, 40);
    d->SetInt(Vornik::DataManager::MAPLEVEL, 16);
    for (const char* row : {"DamageLevel", "LifeLevel"}) d->SetInt(row, 80);
    d->SetInt("RegenerationLevel", 30);
    d->SetInt("Attack speedLevel", 20);
    VnBehaviour::PLAYER.Get()->SetStats();

    Advance(0.5);
    EXPECT_EQ(Store("LevelButcher"), 1);
    Click("**/TabChallenges/bTab");
    Advance(0.1);
    EXPECT_EQ(Text("**/Butcher/tLevel"), "Level 1");
    EXPECT_EQ(Text("**/menuChallenges/DisksPill/tDisks"), "0");

    Click("**/Butcher/bChallenge");
    EXPECT_TRUE(Ask({{"cmd", "state"}})["doorClosed"].get<bool>());
    Advance(1.2);
    json s = Ask({{"cmd", "state"}});
    EXPECT_EQ(s["challenge"], "Butcher");
    EXPECT_FALSE(s["doorClosed"].get<bool>());
    EXPECT_FALSE(s["challenges"][0]["interactable"].get<bool>());

    json win = Ask({{"cmd", "advance"}, {"seconds", 180}, {"until", {{"state", "Win"}}}});
    ASSERT_TRUE(win["reached"].get<bool>()) << "the Butcher at level 1 is not won in three minutes";
    Advance(4.5);  // the win menu's three seconds, then the disks' flight
    s = Ask({{"cmd", "state"}});
    EXPECT_EQ(s["disks"], 3);
    EXPECT_EQ(s["level"], 40);
    EXPECT_EQ(s["challenge"], nullptr);
    EXPECT_EQ(s["challenges"][0], (json{{"key", "Butcher"}, {"level", 2}, {"interactable", true}}));
    EXPECT_EQ(Text("**/Butcher/tLevel"), "Level 2");
    EXPECT_EQ(Text("**/menuChallenges/DisksPill/tDisks"), "3");

    // Past level 10 the first ended run offers the shop; the player declines.
    if (s["shopPopUp"].get<bool>()) Click("**/popupShop/card/bClose");
    Advance(0.1);

    // The rewards row of the challenges panel costs 2 disks at its level 1, a level of its own:
    // the coin row of the same title keeps its level.
    const int coinRow = Store("RewardsLevel");
    Click("**/menuChallenges/upStats/UpRewards/bUpgrade");
    EXPECT_EQ(Store("RewardsChallengeLevel"), 2);
    EXPECT_EQ(Store("RewardsLevel"), coinRow);
    EXPECT_EQ(Store("Disks"), 1);
    EXPECT_EQ(Text("**/menuChallenges/DisksPill/tDisks"), "1");
    EXPECT_EQ(Text("**/menuChallenges/upStats/UpRewards/bUpgrade/tPrice"), "4");
}

}  // namespace
