/*
 * Follows a won run from the call to `Win` through the rewards flying out to the return home.
 * Rewards leave a waiting batch one by one, wait, fly and pay when they land, so many tests step
 * the scene to chosen moments and count what is shown, waiting or paid. Others question the draw
 * directly, through `RandomReward` and `AcceptReward`. The stored level, first-reward flags and
 * reward pools must be set before the win, which draws from them.
 */
#include "game/flow/MenuWin.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/level/Map.h"
#include "game/meta/MenuChallenges.h"
#include "tests/game/flow/MenusFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace Vornik;

namespace {

class MenuWinTest : public flowtest::MenusFixture {
protected:
    // A friend, so that the free function can reach the fixture's protected members, inherited
    // ones included, through `t`.
    friend void WinAndLeaveEarly(MenuWinTest& t, bool bySave);
    // Finger 0 points after a first weapon, finger 1 after a first ally.
    engine::GameObject* Finger(int i) const { return hud->fingers[static_cast<size_t>(i)].Get(); }
    Player* player() const { return VnBehaviour::PLAYER.Get(); }
};

void WinAndLeaveEarly(MenuWinTest& t, bool bySave) {
    // The stored level becomes 3 and the win makes it 4. With coins as the one template in the
    // pool, each prize pays 5 * 4 = 20 and all 48 pay 960.
    t.Veteran(4);
    t.resources->itemRewardsCommun = {engine::TemplateRef{"Flow/Rewards/Coins"}};
    t.Begin();
    Player* p = t.player();
    p->rewardsNb = 48;
    t.game->Win();
    t.scene.StepSeconds(0.25f);
    ASSERT_GT(t.win->rewardsWaiting(), 30);
    if (bySave)
        t.data->OnPause(true);
    else
        t.win->bNext.Get()->Click();
    EXPECT_EQ(t.win->rewardsWaiting(), 0);
    BigNumber stored;
    // The purse is stored as JSON text. Reading it from the data manager, beside the player's own
    // count, shows that the payment was written and not just added in memory.
    ASSERT_TRUE(FromJson(t.data->GetString(Player::COINS), stored));
    EXPECT_DOUBLE_EQ(stored.value, p->Coins().value);
    // More than 30 prizes were waiting, so at least 30 * 20 = 600 coins must be in already.
    EXPECT_GE(stored.value, 30 * 5 * 4);
    t.scene.StepSeconds(3.5f);
    // By now the prizes in flight have landed. Less than 960 would mean a prize was lost, more
    // that one was paid twice.
    EXPECT_DOUBLE_EQ(p->Coins().value, 48 * 5 * 4);
}

TEST_F(MenuWinTest, FirstWinPaysTheFirstWeaponFirstAndPointsAtItThreeSecondsLater) {
    Begin();
    game->Win();
    // Checked before a frame is stepped: the first reward appears within the call to `Win`.
    ASSERT_FALSE(Rewards().empty());
    EXPECT_EQ(Rewards().front(), "FirstWeapon");
    EXPECT_TRUE(data->GetBool(MenuWin::FIRST_WEAPON));
    // 2.8 s and then 3.2 s after the win bracket the three-second delay from both sides.
    scene.StepSeconds(2.8f);
    EXPECT_FALSE(Finger(0)->activeSelf());
    scene.StepSeconds(0.4f);
    EXPECT_TRUE(Finger(0)->activeSelf());
    EXPECT_FALSE(Finger(1)->activeSelf());
}

TEST_F(MenuWinTest, TheFirstAllyIsHandedOutOnceAtLevelThree) {
    // With the weapon already given, the ally is the first reward due. The stored 2 becomes 3 when
    // the win is counted, and the rules are applied to that new level.
    data->SetBool(MenuWin::FIRST_WEAPON, true);
    data->SetInt(DataManager::LEVEL, 2);
    Begin();
    game->Win();  // level 3 now
    ASSERT_FALSE(Rewards().empty());
    EXPECT_EQ(Rewards().front(), "FirstAlly");
    EXPECT_TRUE(data->GetBool(MenuWin::FIRST_ALLY));
    // The rest of the batch keeps to the level's rule: no weapon, no ally but the first one.
    scene.StepSeconds(0.5f);
    for (const std::string& name : Rewards()) EXPECT_NE(name, "FirstWeapon");
    scene.StepSeconds(2.8f);
    EXPECT_TRUE(Finger(1)->activeSelf());
    EXPECT_FALSE(Finger(0)->activeSelf());
}

TEST_F(MenuWinTest, LoopModeDividesTheRewardsByThree) {
    struct Case {
        int rewardsNb;
        // The division drops the remainder: 8 / 3 gives 2, 9 / 3 gives 3, and 2 / 3 leaves nothing
        // to pay.
        int paid;
    } cases[] = {{8, 2}, {9, 3}, {2, 0}};
    data->SetBool(MenuWin::FIRST_WEAPON, true);
    Begin();
    game->EnableLoop(true);
    for (const Case& c : cases) {
        player()->rewardsNb = c.rewardsNb;
        game->Win();
        scene.StepSeconds(1);
        EXPECT_EQ(win->rewardsShown(), c.paid) << c.rewardsNb << " rewards";
        scene.StepSeconds(2.2f);
        // The round must be back in Playing, or the next `Win` would be ignored and the following
        // cases would test nothing.
        ASSERT_EQ(game->state(), States::Playing);
    }
}

TEST_F(MenuWinTest, RewardsComeOneEveryFiftiethOfASecondAndPayOnArrival) {
    Veteran(4);
    resources->itemRewardsCommun = {engine::TemplateRef{"Flow/Rewards/Coins"}};
    Begin();
    player()->rewardsNb = 8;
    game->Win();
    EXPECT_EQ(win->rewardsShown(), 1);  // the first at once
    scene.StepSeconds(0.2f);
    // The bounds are loose on purpose, since rewards appear on frames and an exact count here
    // would depend on how the cadence falls between them.
    EXPECT_GT(win->rewardsShown(), 2);
    EXPECT_LT(win->rewardsShown(), 8);
    scene.StepSeconds(0.3f);
    EXPECT_EQ(win->rewardsShown(), 8);
    // All eight are visible after half a second, yet none has finished its wait and flight, so the
    // purse is still empty.
    EXPECT_EQ(player()->Coins().value, 0);
    // 1.75 s waiting and 1 s of flight after each appeared; 5 coins per level, level 4.
    scene.StepSeconds(3);
    EXPECT_TRUE(Rewards().empty());
    EXPECT_DOUBLE_EQ(player()->Coins().value, 8 * 5 * 4);
}

// 48 prizes of 5 coins a level at level 4, and the menu goes a quarter of a second in, by its
// button or by the game saving: the prizes still waiting are paid and written at once, those in
// flight land later, and nothing is paid twice.
void WinAndLeaveEarly(MenuWinTest& t, bool bySave);

TEST_F(MenuWinTest, RewardsWaitingWhenNextIsPressedArePaidAtOnce) {
    WinAndLeaveEarly(*this, false);
}

TEST_F(MenuWinTest, RewardsWaitingWhenTheGameSavesArePaidAtOnce) {
    WinAndLeaveEarly(*this, true);
}

TEST_F(MenuWinTest, AnyBatchComesOutWithinTheMenusTime) {
    for (int n : {8, 92, 400}) {
        SCOPED_TRACE(n);
        EXPECT_LE(MenuWin::RewardCadence(n), MenuWin::kRewardCadence);
        // n rewards have n - 1 gaps between them, as the first comes at once. The small allowance
        // covers float rounding in the product.
        EXPECT_LE(MenuWin::RewardCadence(n) * static_cast<float>(n - 1), MenuWin::kRewardWindow + 1e-4f);
    }
    // 92 rewards at level 700: every one has come out before the menu goes home.
    Veteran(700);
    resources->itemRewardsCommun = {engine::TemplateRef{"Flow/Rewards/Coins"}};
    Begin();
    player()->rewardsNb = 92;
    game->Win();
    // A few frames beyond the window, so that a last reward due right at its end has been shown.
    scene.StepSeconds(MenuWin::kRewardWindow + 0.05f);
    EXPECT_EQ(win->rewardsShown(), 92);
    EXPECT_EQ(win->rewardsWaiting(), 0);
}

TEST_F(MenuWinTest, AWonChallengePaysThreeDisksAndNoLevelRewards) {
    resources->forceMapChallenge = engine::TemplateRef{"Maps/Challenge"};
    Begin();
    game->Win();
    // The win clears the forced map, so the next return home builds an ordinary one.
    EXPECT_TRUE(resources->forceMapChallenge.IsEmpty());
    EXPECT_EQ(data->GetInt("LevelButcher"), 1);
    EXPECT_EQ(data->GetLevel(), 1);
    EXPECT_FALSE(hud->menuChallenges.Get()->challengesEnabled());
    scene.StepSeconds(0.5f);
    EXPECT_EQ(Rewards(), (std::vector<std::string>{"Disk", "Disk", "Disk"}));
    EXPECT_FALSE(data->GetBool(MenuWin::FIRST_WEAPON));  // no level reward was drawn
    scene.StepSeconds(3);
    EXPECT_EQ(VnBehaviour::PLAYER.Get()->Disks(), 3);
    EXPECT_EQ(game->map()->gameObject()->name(), "Map0(Clone)");  // back to the ordinary map
}

TEST_F(MenuWinTest, TheDrawFollowsTheOddsOfTheOpenTiers) {
    struct Case {
        // At level 10 the second tier takes the whole 0.4 that the common pool leaves. At 3000 the
        // five shares add up to 1.
        int level;
        std::map<std::string, double> share;  // by pool, of 10,000 draws
    } cases[] = {
        {9, {{"Commun", 1.0}}},
        {10, {{"Commun", 0.6}, {"Medium", 0.4}}},
        {3000,
         {{"Commun", 0.6}, {"Medium", 0.25}, {"Rare", 0.1}, {"Legendary", 0.048}, {"Nightmare", 0.002}}},
    };
    // Leads from a drawn template back to its pool. The lookup uses `at`, so a path missing here
    // throws and fails the test instead of going uncounted.
    const std::map<std::string, std::string> pool = {
        {"Flow/Rewards/FirstWeapon", "Commun"},  {"Flow/Rewards/FirstAlly", "Commun"},
        {"Flow/Rewards/Coins", "Commun"},        {"Flow/Rewards/Gems", "Commun"},
        {"Flow/Rewards/Medium", "Medium"},       {"Flow/Rewards/Rare", "Rare"},
        {"Flow/Rewards/Legendary", "Legendary"}, {"Flow/Rewards/Nightmare", "Nightmare"}};
    constexpr int kDraws = 10000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // `Veteran` stores one less than it is given, hence the + 1 to end at the case's level.
        Veteran(c.level + 1);
        data->SetInt(DataManager::LEVEL, c.level);
        std::map<std::string, int> seen;
        for (int i = 0; i < kDraws; ++i) ++seen[pool.at(win->RandomReward().path)];
        // Catches draws from a tier that is still closed at this level, which the loop over the
        // expected shares would not notice.
        for (const auto& [name, count] : seen) EXPECT_TRUE(c.share.count(name)) << name;
        for (const auto& [name, share] : c.share) {
            // Four standard deviations of a binomial count.
            const double sigma = std::sqrt(kDraws * share * (1 - share));
            // For a share of 0.002 the expected count is 20 and sigma about 4.5, so 2 to 38 pass.
            // For 0.6 it is 6000 give or take about 197. With a share of 1 sigma is 0 and the + 1
            // is all the tolerance left. A pool that was never drawn reads as 0.
            EXPECT_NEAR(seen[name], kDraws * share, 4 * sigma + 1) << name;
        }
    }
}

TEST_F(MenuWinTest, LevelRulesRefuseWhatTheLevelDoesNotAllow) {
    struct Case {
        const char* reward;
        int level;
        bool accepted;
    } cases[] = {
        {"Flow/Rewards/LateWeapon", 38, false},  // unlocks at 40: one level ahead at most
        {"Flow/Rewards/LateWeapon", 39, true},
        {"Flow/Rewards/FirstWeapon", 2, true},  // level 2 gives only the first weapon...
        {"Flow/Rewards/FirstAlly", 2, false},   // ...and no ally
        {"Flow/Rewards/Coins", 2, true},
        {"Flow/Rewards/FirstWeapon", 3, false},  // level 3 gives no weapon...
        {"Flow/Rewards/FirstAlly", 3, true},     // ...but the first ally
        {"Flow/Rewards/Nothing", 7, true},
        {"", 7, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(win->AcceptReward(engine::TemplateRef{c.reward}, c.level), c.accepted)
            << c.reward << " at " << c.level;
}

TEST_F(MenuWinTest, PoolsWithNothingAcceptableEndTheBatchWithAnErrorInsteadOfLooping) {
    // The win brings the level to 3, while the pool's one template unlocks at 40, so each draw is
    // refused.
    Veteran(3);
    resources->itemRewardsCommun = {engine::TemplateRef{"Flow/Rewards/LateWeapon"}};
    Begin();
    // Taken right before the win so that earlier log entries don't count. One error is expected
    // for the whole batch, not one per missing reward.
    const int64_t mark = engine::Log::LastIndex();
    game->Win();
    EXPECT_EQ(win->rewardsShown(), 0);
    EXPECT_EQ(ErrorsSince(mark), 1);
    scene.StepSeconds(3.2f);
    EXPECT_EQ(game->state(), States::Playing);  // the menu still returns home
}

TEST_F(MenuWinTest, TheNextButtonBeforeTheDelayReturnsHomeOnce) {
    Begin();
    int homes = 0;
    game->onStateChange.AddListener([&](States s) { homes += s == States::Home; });
    game->Win();
    EXPECT_FALSE(hud->bNextLevel.Get()->gameObject()->activeSelf());
    scene.StepSeconds(1);
    win->bNext.Get()->Click();
    EXPECT_EQ(homes, 1);
    EXPECT_EQ(game->state(), States::Playing);
    // Long enough for the menu's own delay to run out as well. It must not send the game home a
    // second time.
    scene.StepSeconds(4);
    EXPECT_EQ(homes, 1);
    EXPECT_EQ(data->GetLevel(), 2);
}

TEST_F(MenuWinTest, InLoopModeTheNextLevelButtonComesBackHoweverTheMenuEnds) {
    Begin();
    game->EnableLoop(true);
    // Loop mode stays on across both rounds, and the win menu hides the button each time, so each
    // way out has to show it again.
    for (bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "by the button" : "after the delay");
        game->Win();
        EXPECT_FALSE(hud->bNextLevel.Get()->gameObject()->activeSelf());
        if (byButton)
            win->bNext.Get()->Click();
        else
            scene.StepSeconds(3.2f);
        EXPECT_EQ(game->state(), States::Playing);
        EXPECT_TRUE(hud->bNextLevel.Get()->gameObject()->activeSelf());
        scene.StepSeconds(0.2f);
    }
}

TEST_F(MenuWinTest, TheShopIsOfferedOnceUntilTheFiftiethRunThenOnceMore) {
    Veteran(12);
    data->SetBool("TabShop", true);
    engine::GameObject* popup = hud->popupShop.Get();
    Begin();
    auto runAndClose = [&] {
        game->Win();
        scene.StepSeconds(3.2f);
        // Read before the pop-up is closed. Closing it here lets the next run start with nothing
        // on screen, so a true result means a new offer.
        const bool offered = popup->activeSelf();
        popup->SetActive(false);
        return offered;
    };
    EXPECT_TRUE(runAndClose());
    EXPECT_FALSE(runAndClose());
    EXPECT_FALSE(runAndClose());
    // The counter goes up when a run ends, so the next win makes it 50.
    game->NbOfGames = 49;
    EXPECT_TRUE(runAndClose());  // the 50th run
    EXPECT_FALSE(runAndClose());
}

}  // namespace
