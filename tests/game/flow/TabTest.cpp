/*
 * Drives the tab bar of the loaded menu scene by clicking its buttons and reading back panels,
 * sprites, colours, locks and badges. The TabTest cases work on the fixture's hud and data after
 * Begin(). The TabBadges cases build their own scene instead, so that the stored level and unlock
 * flag are in place before the scene loads.
 */
#include "game/flow/Tab.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "tests/game/flow/MenusFixture.h"

#include <gtest/gtest.h>

using namespace Vornik;

namespace {

// The values index hud->tabs, so their order has to match the order of the tabs in the scene.
enum TabIndex { kStats, kWeapons, kShop, kAllies, kSummons, kMerge, kChallenges };

class TabTest : public flowtest::MenusFixture {
protected:
    Tab* At(int i) const { return hud->tabs[static_cast<size_t>(i)].Get(); }
    // Goes through the button rather than the tab, so a locked tab's refusal is tested where the
    // player would meet it.
    void Tap(int i) const { At(i)->bTab.Get()->Click(); }
    // A null object counts as not shown, so only a true result also proves that the object exists.
    static bool Shown(engine::GameObject* o) { return o && o->activeSelf(); }
};

TEST_F(TabTest, TheBarOpensItsDefaultTabAndGreysTheLockedOnes) {
    Begin();
    // Fatal on purpose: At() indexes without a range check, and a shorter bar would be read past
    // its end.
    ASSERT_EQ(hud->tabs.size(), 7u);
    EXPECT_EQ(hud->OpenTabIndex(), kStats);
    EXPECT_TRUE(Shown(At(kStats)->panel()));
    EXPECT_EQ(At(kStats)->iTab.Get()->sprite, At(kStats)->openTab);
    for (int i : {kWeapons, kAllies}) {
        // No unlock flag: never locked, and the scene's colours stay.
        EXPECT_FALSE(At(i)->locked());
        EXPECT_FALSE(Shown(At(i)->panel()));
        EXPECT_EQ(At(i)->iTab.Get()->sprite, At(i)->closeTab);
        EXPECT_NE(At(i)->iTab.Get()->color, Tab::kUnlockedColor);
    }
    for (int i : {kShop, kSummons, kMerge, kChallenges}) {
        EXPECT_TRUE(At(i)->locked()) << i;
        EXPECT_EQ(At(i)->iTab.Get()->color, Tab::kLockedTabColor);
        EXPECT_EQ(At(i)->icon.Get()->color, Tab::kLockedIconColor);
        EXPECT_TRUE(Shown(At(i)->lockObject.Get()));
    }
}

TEST_F(TabTest, ALockedTabIgnoresTapsAndKeepsItsBadge) {
    Begin();
    // Lit by hand, because an accepted tap would put the badge away; finding it still lit shows
    // the tap was refused.
    At(kShop)->notifUp.Get()->SetActive(true);
    Tap(kShop);
    EXPECT_FALSE(At(kShop)->isOpen());
    EXPECT_FALSE(Shown(At(kShop)->panel()));
    EXPECT_TRUE(Shown(At(kShop)->notifUp.Get()));
    EXPECT_EQ(hud->OpenTabIndex(), kStats);
}

TEST_F(TabTest, TappingATabClosesTheOthersAndPutsAwayItsPointer) {
    Begin();
    // The pointer and the badge are both switched on just before the tap, so finding them off can
    // only be the tap's doing.
    hud->fingers[0].Get()->SetActive(true);
    At(kWeapons)->notifUp.Get()->SetActive(true);
    Tap(kWeapons);
    EXPECT_EQ(hud->OpenTabIndex(), kWeapons);
    EXPECT_TRUE(Shown(At(kWeapons)->panel()));
    EXPECT_FALSE(Shown(At(kStats)->panel()));
    EXPECT_FALSE(Shown(At(kWeapons)->notifUp.Get()));
    EXPECT_FALSE(Shown(hud->fingers[0].Get()));

    // This round starts from a tab that was opened by a tap, not by default, and checks that it
    // closes too.
    hud->fingers[1].Get()->SetActive(true);
    Tap(kAllies);
    EXPECT_EQ(hud->OpenTabIndex(), kAllies);
    EXPECT_FALSE(Shown(At(kWeapons)->panel()));
    EXPECT_FALSE(Shown(hud->fingers[1].Get()));
}

TEST_F(TabTest, ActivateTabLeavesLockedTabsAlone) {
    Begin();
    // A locked tab whose panel was left open (its flag not set yet) is neither closed nor reopened.
    At(kMerge)->panel()->SetActive(true);
    hud->ActivateTab(At(kWeapons));
    EXPECT_TRUE(Shown(At(kMerge)->panel()));
    EXPECT_TRUE(At(kMerge)->locked());
}

TEST_F(TabTest, AFlagSetDuringPlayUnlocksAtTheNextCheckAndOpensADefaultTab) {
    Begin();
    Tab* shop = At(kShop);
    // Has to be set before CheckLock(), which opens a default tab at the moment it unlocks it.
    shop->openByDefault = true;
    data->SetBool("TabShop", true);
    EXPECT_TRUE(shop->locked());  // nothing happens until the check
    shop->CheckLock();
    EXPECT_FALSE(shop->locked());
    EXPECT_TRUE(shop->isOpen());
    EXPECT_TRUE(Shown(shop->panel()));
    EXPECT_FALSE(Shown(shop->lockObject.Get()));
    EXPECT_EQ(shop->iTab.Get()->color, Tab::kUnlockedColor);
    EXPECT_EQ(shop->icon.Get()->color, Tab::kUnlockedColor);
    Tap(kStats);
    EXPECT_EQ(hud->OpenTabIndex(), kStats);
    EXPECT_FALSE(Shown(shop->panel()));
}

TEST(TabBadges, ShopAndMergeBadgesLightAtLaunchPastTheirLevels) {
    // The levels sit on both sides of each threshold: the shop badge lights from 11 and the merge
    // badge from 51.
    struct Case {
        int level;
        bool shop;
        bool merge;
    } cases[] = {{10, false, false}, {11, true, false}, {50, true, false}, {51, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // A new scene for each level, because the badges are decided at launch from what the store
        // already holds.
        testsupport::GameScene scene;
        scene.store().SetInt("LEVEL1", c.level);
        ASSERT_TRUE(scene.Load("Scenes/Menus"));
        scene.Step();
        MenuGame* hud = VnBehaviour::GAME.Get()->menuGame.Get();
        EXPECT_EQ(hud->tabs[kShop].Get()->notifUp.Get()->activeSelf(), c.shop);
        EXPECT_EQ(hud->tabs[kMerge].Get()->notifUp.Get()->activeSelf(), c.merge);
    }
}

TEST(TabBadges, OpeningTheMergeTabPutsItsBadgeAway) {
    testsupport::GameScene scene;
    // Level 60 lights the merge badge and the flag unlocks the tab. Both are needed, since a
    // locked tab would ignore the click and keep its badge.
    scene.store().SetInt("LEVEL1", 60);
    scene.store().SetInt("TabMerge1", 1);
    ASSERT_TRUE(scene.Load("Scenes/Menus"));
    scene.Step();
    Tab* merge = VnBehaviour::GAME.Get()->menuGame.Get()->tabs[kMerge].Get();
    ASSERT_FALSE(merge->locked());
    ASSERT_TRUE(merge->notifUp.Get()->activeSelf());
    merge->bTab.Get()->Click();
    EXPECT_TRUE(merge->isOpen());
    EXPECT_FALSE(merge->notifUp.Get()->activeSelf());
}

}  // namespace
