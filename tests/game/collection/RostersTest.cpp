/*
 * Plays the weapon and ally collections of a loaded scene from end to end: copies are handed to
 * the two lists, the cards' texts and buttons are read back, and clicks are checked against the
 * saved data, the player and the session counters. Cards are looked up by name through their list.
 * The lists take copies while their panels are hidden, but the tests show a panel and step a frame
 * before clicking its buttons. Values written straight to the data may need a card or list refresh
 * before the screen follows.
 */
#include "game/collection/AlliesList.h"
#include "game/collection/UIAlly.h"
#include "game/collection/UIWeapon.h"
#include "game/collection/WeaponsList.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/combat/Character.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/flow/Tab.h"
#include "game/framework/DataManager.h"
#include "game/progression/Player.h"
#include "support/GameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Vornik;

namespace {

using testsupport::Value;

// tests/content/Scenes/Rosters: a hero, a HUD whose hidden panels hold a Rare weapon open from level
// 1 (RareGun) and a Normal one from level 5 (LateClub), and allies Buddy and Pal (level 1) and
// Veteran (level 5).
class RostersTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves SetUp at once and the test body is not run, so no test works on a
    // null manager or list.
    void SetUp() override {
        ASSERT_TRUE(scene.Load("Scenes/Rosters"));
        scene.Step();
        game = VnBehaviour::GAME.Get();
        data = VnBehaviour::DATAMANAGER.Get();
        player = VnBehaviour::PLAYER.Get();
        ASSERT_TRUE(game && data && player);
        hud = game->menuGame.Get();
        weapons = hud->weaponList.Get();
        allies = hud->alliesList.Get();
        ASSERT_TRUE(weapons && allies);
    }
    // The card is dereferenced unchecked, so the scene must hold one for RareGun.
    UIWeapon& Gun() { return *weapons->Card("RareGun"); }
    // The text is "copies owned/copies needed", such as "1/2".
    std::string Count(UICard& c) { return c.tCount.Get()->text(); }
    std::string Lv(UICard& c) { return c.tLevel.Get()->text(); }
    // Reads the button's own flag, which can be true while the panel around it is still hidden.
    bool UpgradeShown(UICard& c) { return c.bUpgrade.Get()->gameObject()->activeSelf(); }
    void GiveGuns(int n) {
        for (int i = 0; i < n; ++i) weapons->NewWeapon(engine::TemplateRef{"Collection/RareGun"});
    }
    // Places in the team can be empty references, so the size of the vector is not the number of
    // allies in it.
    int Members() const {
        int n = 0;
        for (const engine::TemplateRef& m : player->team) n += !m.IsEmpty();
        return n;
    }
    void OpenWeapons() {
        hud->weaponList.Get()->gameObject()->SetActive(true);
        scene.Step();
    }

    // Each test gets a fresh fixture and so its own scene; the raw pointers below point into it
    // and must not outlive it.
    testsupport::GameScene scene;
    Game* game = nullptr;
    DataManager* data = nullptr;
    Player* player = nullptr;
    MenuGame* hud = nullptr;
    WeaponsList* weapons = nullptr;
    AlliesList* allies = nullptr;
};

TEST_F(RostersTest, CopiesCountTowardTheNextLevelAndAnUpgradeSpendsThem) {
    // Reaches the card before its panel was ever shown, as a reward does.
    GiveGuns(1);
    EXPECT_EQ(Lv(Gun()), "LV.1");
    EXPECT_EQ(Count(Gun()), "1/2");
    EXPECT_FALSE(UpgradeShown(Gun()));
    GiveGuns(2);
    // 1 + 2 copies against the 2 needed: the surplus is kept and shown, not cut to 2/2.
    EXPECT_EQ(Count(Gun()), "3/2");
    EXPECT_TRUE(UpgradeShown(Gun()));
    OpenWeapons();
    Gun().bUpgrade.Get()->Click();
    EXPECT_EQ(Lv(Gun()), "LV.2");
    // The upgrade spent 2 of the 3 copies, and level 2 asks for 4, so the one left over is not
    // enough for another.
    EXPECT_EQ(Count(Gun()), "1/4");
    EXPECT_FALSE(UpgradeShown(Gun()));
    // The level is saved under the card's name plus "Level", the copies under the bare name.
    EXPECT_EQ(data->GetInt("RareGunLevel"), 2);
    EXPECT_EQ(data->GetInt("RareGun"), 1);
    EXPECT_EQ(game->SessionWeaponUpgrades, 1);
}

TEST_F(RostersTest, AnUpgradeReadyOffScreenLightsTheWeaponsTabBadge) {
    engine::GameObject* badge = hud->tabs[UIWeapon::kWeaponsTab].Get()->notifUp.Get();
    GiveGuns(1);
    EXPECT_FALSE(badge->activeSelf());
    GiveGuns(1);  // 2/2 while the panel is hidden
    EXPECT_TRUE(badge->activeSelf());
}

TEST_F(RostersTest, ARareWeaponUpgradePaysItsRarityTimesTheNewLevelWithTheCopiesOnce) {
    // Level 2 with 4 copies is exactly what the next upgrade asks for.
    data->SetInt("RareGunLevel", 2);
    data->SetInt("RareGun", 4);
    OpenWeapons();
    Gun().Upgrade();
    // Written with the level it buys, not when the coin shower lands.
    EXPECT_NEAR(Value(player->Coins()), 300000, 1e-6);
    EXPECT_EQ(data->GetInt("RareGunLevel"), 3);
    // The balance is saved as text, so only its leading digits are looked for.
    EXPECT_NE(data->GetString(Player::COINS).find("300"), std::string::npos)
        << data->GetString(Player::COINS);
    // Time enough for a second payment to show up if the coin shower added its own.
    scene.StepSeconds(2.5f);
    EXPECT_NEAR(Value(player->Coins()), 300000, 1e-6);
}

TEST_F(RostersTest, OneWeaponIsEquippedAndTheFirstUpgradeEquipsIt) {
    // Two copies bring the gun to 2/2, ready for the upgrade clicked below.
    GiveGuns(2);
    // LateClub opens at level 5; below that its select button would do nothing.
    data->SetInt(DataManager::LEVEL, 5);
    weapons->NewWeapon(engine::TemplateRef{"Collection/LateClub"});
    weapons->NewWeapon(engine::TemplateRef{"Collection/Unknown"});  // no card: ignored
    OpenWeapons();
    weapons->StartRoutine();  // a second run adds nothing
    EXPECT_EQ(weapons->uiWeapons.size(), 2u);

    UIWeapon& club = *weapons->Card("LateClub");
    club.bSelect.Get()->Click();
    EXPECT_TRUE(club.IsSelected());
    EXPECT_FALSE(Gun().IsSelected());
    EXPECT_EQ(data->GetString(UIWeapon::WEAPON), "LateClub");

    Gun().bUpgrade.Get()->Click();  // the first upgrade ever: equips the gun
    EXPECT_TRUE(Gun().IsSelected());
    EXPECT_FALSE(club.IsSelected());
    EXPECT_EQ(data->GetString(UIWeapon::WEAPON), "RareGun");
    EXPECT_EQ(weapons->weaponInfo.Get()->text(), "RareGun info");

    club.bSelect.Get()->Click();
    // The gun is at level 2 by now and needs 4 copies. They are written behind the card's back, so
    // UpdateWeapon has to run before the click.
    data->SetInt("RareGun", 4);
    Gun().UpdateWeapon();
    Gun().bUpgrade.Get()->Click();  // later upgrades leave the equipped weapon alone
    EXPECT_EQ(data->GetString(UIWeapon::WEAPON), "LateClub");
}

TEST_F(RostersTest, ACardLockedByLevelIgnoresBothButtonsUntilUnlocked) {
    // These copies would pay for an upgrade, so the player's level is the one thing left to stop
    // the clicks.
    data->SetInt("LateClubLevel", 1);
    data->SetInt("LateClub", 2);
    OpenWeapons();
    UIWeapon& club = *weapons->Card("LateClub");
    club.UpdateWeapon();  // the cards started with the player, before these copies were written
    EXPECT_TRUE(club.lockFeedback.Get()->activeSelf());
    EXPECT_EQ(club.tLevelUnlock.Get()->text(), "Level 5");
    club.bSelect.Get()->Click();
    club.bUpgrade.Get()->Click();
    EXPECT_FALSE(club.IsSelected());
    EXPECT_EQ(data->GetInt("LateClubLevel"), 1);

    data->SetInt(DataManager::LEVEL, 5);
    // The level was written straight to the data, so the list is told to look at its locks again.
    weapons->CheckUnlockAllWeapons();
    EXPECT_FALSE(club.lockFeedback.Get()->activeSelf());
    ASSERT_TRUE(UpgradeShown(club));
    club.bUpgrade.Get()->Click();
    EXPECT_EQ(data->GetInt("LateClubLevel"), 2);
}

TEST_F(RostersTest, TheAlliesPanelShowsTheTeamSelectedWithoutChangingIt) {
    player->setTeamMax(2);
    // Pal stands before Buddy on purpose for the checks below: selecting the cards must not
    // reorder or rebuild the team.
    player->team = {engine::TemplateRef{"Collection/Pal"}, engine::TemplateRef{"Collection/Buddy"}};
    allies->gameObject()->SetActive(true);
    scene.Step();
    EXPECT_TRUE(allies->Card("Buddy")->IsSelected());
    EXPECT_TRUE(allies->Card("Pal")->IsSelected());
    EXPECT_FALSE(allies->Card("Veteran")->IsSelected());
    ASSERT_EQ(player->team.size(), 2u);
    EXPECT_EQ(player->team[0].path, "Collection/Pal");
    EXPECT_EQ(player->team[1].path, "Collection/Buddy");

    allies->gameObject()->SetActive(false);
    allies->gameObject()->SetActive(true);  // shown again: still the same two
    EXPECT_EQ(player->team.size(), 2u);
}

TEST_F(RostersTest, AnAllyUpgradePaysNothingAndAFullTeamDropsTheLastCard) {
    // With a single place, selecting a second ally has to push the first one out.
    player->setTeamMax(1);
    // Two copies make Buddy ready for level 2, while Pal's one copy is enough to be selected.
    allies->NewAlly(engine::TemplateRef{"Collection/Buddy"});
    allies->NewAlly(engine::TemplateRef{"Collection/Buddy"});
    allies->NewAlly(engine::TemplateRef{"Collection/Pal"});
    allies->gameObject()->SetActive(true);
    scene.Step();
    UIAlly& buddy = *allies->Card("Buddy");
    UIAlly& pal = *allies->Card("Pal");
    buddy.bUpgrade.Get()->Click();  // an empty first place: the upgraded ally joins
    EXPECT_EQ(data->GetAllyLevel("Buddy"), 2);
    EXPECT_EQ(game->SessionAllyUpgrades, 1);
    EXPECT_TRUE(buddy.IsSelected());
    scene.StepSeconds(2);
    // Two seconds later there is still no coin, unlike after the Rare weapon's upgrade.
    EXPECT_EQ(Value(player->Coins()), 0);

    buddy.bSelect.Get()->Click();  // already selected: nothing
    EXPECT_EQ(Members(), 1);
    pal.bSelect.Get()->Click();
    EXPECT_TRUE(pal.IsSelected());
    EXPECT_FALSE(buddy.IsSelected());
    // Pal took the only place, so Buddy's card had to lose its selection too.
    EXPECT_EQ(player->team.front().path, "Collection/Pal");
}

}  // namespace
