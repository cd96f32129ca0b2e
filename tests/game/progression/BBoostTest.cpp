#include "game/progression/BBoost.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/framework/DataManager.h"
#include "game/framework/TimeManager.h"
#include "game/meta/NoGemPopup.h"
#include "game/progression/Player.h"
#include "support/GameScene.h"

#include <gtest/gtest.h>

#include <string>

using namespace Vornik;

namespace {

constexpr int64_t kNow = 1'798'000'000'000;  // a fixed UTC instant, in ms

// The menu scene with a time manager, the boost button of tests/content/Progression/Boost (5 gems for
// 180 s) and a missing-gems popup, both handed to the HUD before its first frame.
class BBoostTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.world->clock().SetNow(kNow);
        ASSERT_TRUE(scene.Load("Scenes/Boost"));
        game = VnBehaviour::GAME.Get();
        data = VnBehaviour::DATAMANAGER.Get();
        player = VnBehaviour::PLAYER.Get();
        ASSERT_TRUE(game && data && player);
        hud = game->menuGame.Get();
        ASSERT_NE(hud, nullptr);
        boost = scene.world->Find("Canvas/bBoost")->GetComponent<BBoost>();
        popup = scene.world->Find("Canvas/noGemPopup")->GetComponent<NoGemPopup>();
        ASSERT_TRUE(boost && popup);
        hud->bBoost = boost;
        hud->noGemPopup = popup;
        game->OnBoost.AddListener([this] { ++boostsRaised; });
    }
    // The first frame, with `gems` in the wallet.
    void Begin(int gems) {
        data->SetInt(Player::GEMS, gems);
        scene.Step();
    }
    float Scale() const { return scene.world->time.timeScale; }
    engine::Button& button() const { return *boost->bBoost.Get(); }
    engine::GameObject& timeLeft() const { return *boost->tTimeLeft.Get()->gameObject(); }

    testsupport::GameScene scene;
    Game* game = nullptr;
    DataManager* data = nullptr;
    Player* player = nullptr;
    MenuGame* hud = nullptr;
    BBoost* boost = nullptr;
    NoGemPopup* popup = nullptr;
    int boostsRaised = 0;
};

TEST_F(BBoostTest, BuyingDoublesTheSpeedForItsRealDurationThenTheButtonComesBack) {
    Begin(12);
    EXPECT_EQ(boost->tPrice.Get()->text(), "5");
    EXPECT_EQ(boost->tDuration.Get()->text(), "3min");
    EXPECT_FALSE(timeLeft().activeSelf());
    EXPECT_TRUE(button().interactable());

    button().Click();
    EXPECT_EQ(player->Gems(), 7);
    EXPECT_EQ(game->boostsUsed, 1);
    EXPECT_EQ(boostsRaised, 1);
    EXPECT_FLOAT_EQ(Scale(), 2);
    EXPECT_FALSE(button().interactable());
    EXPECT_TRUE(timeLeft().activeSelf());
    EXPECT_EQ(boost->tTimeLeft.Get()->text(), "3:00");
    EXPECT_EQ(data->GetString(BBoost::BOOST_END), engine::Clock::FormatIso(kNow + 180'000));

    button().Click();  // a second tap while it runs buys nothing
    EXPECT_EQ(player->Gems(), 7);

    scene.StepSeconds(179.5f);  // real seconds: the doubled game time does not shorten it
    EXPECT_FLOAT_EQ(Scale(), 2);
    EXPECT_EQ(boost->tTimeLeft.Get()->text(), "0:01");
    scene.StepSeconds(1);
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_TRUE(button().interactable());  // without waiting for a change of the gems shown
    EXPECT_FALSE(timeLeft().activeSelf());
    EXPECT_EQ(boost->TimeLeft(), 0);

    button().Click();  // and it can be bought again
    EXPECT_EQ(player->Gems(), 2);
    EXPECT_EQ(game->boostsUsed, 2);
}

TEST_F(BBoostTest, WithoutEnoughGemsNothingChangesButTheMissingGemsPopup) {
    Begin(4);
    button().Click();
    EXPECT_EQ(player->Gems(), 4);
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_EQ(game->boostsUsed, 0);
    EXPECT_FALSE(data->HasKey(BBoost::BOOST_END));
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(popup->text.Get()->text(), "You need 1 more gems!");
    EXPECT_TRUE(button().interactable());
}

TEST_F(BBoostTest, AnAdvertFreezesARunningBoostWhichResumesAfterIt) {
    Begin(10);
    button().Click();
    scene.StepSeconds(10);
    TimeManager::SetPaused(true);
    scene.StepSeconds(30);
    EXPECT_FLOAT_EQ(Scale(), 0);
    EXPECT_TRUE(boost->IsBoosting());
    TimeManager::SetPaused(false);
    EXPECT_FLOAT_EQ(Scale(), 2);
    // A group's last kill slows everything, the boost included, then the boost carries on.
    TimeManager::Set(0.35f, 1);
    EXPECT_FLOAT_EQ(Scale(), 0.35f);
    scene.StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(Scale(), 2);
    // An advert still on screen when the boost falls due: the game comes back at normal speed.
    TimeManager::SetPaused(true);
    scene.StepSeconds(150);
    EXPECT_FALSE(boost->IsBoosting());
    TimeManager::SetPaused(false);
    EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(BBoostTest, NoGemsAreTakenWhenTheSpeedCannotChange) {
    Begin(10);
    scene.world->Destroy(scene.world->Find("Managers/TimeManager"));
    scene.Step();
    button().Click();
    EXPECT_EQ(player->Gems(), 10);
    EXPECT_EQ(game->boostsUsed, 0);
    EXPECT_TRUE(button().interactable());
}

// A boost bought before quitting, found by the next start.
TEST(BBoostSaved, ResumesForWhatIsLeftOfIt) {
    struct Case {
        const char* what;
        std::string savedEnd;
        bool runs;
        float secondsLeft;
    };
    const Case cases[] = {
        {"a minute left", engine::Clock::FormatIso(kNow + 60'000), true, 60},
        {"already over", engine::Clock::FormatIso(kNow - 1'000), false, 0},
        {"a clock set back a day: one boost at most", engine::Clock::FormatIso(kNow + 86'400'000), true, 180},
        {"unreadable", "soon", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::GameScene fresh;
        fresh.world->clock().SetNow(kNow);
        fresh.store().SetString(std::string(BBoost::BOOST_END) + "1", c.savedEnd);
        fresh.store().SetInt(std::string(Player::GEMS) + "1", 10);
        ASSERT_TRUE(fresh.Load("Scenes/Boost"));
        Game* g = VnBehaviour::GAME.Get();
        BBoost* b = fresh.world->Find("Canvas/bBoost")->GetComponent<BBoost>();
        g->menuGame.Get()->bBoost = b;
        fresh.Step();
        EXPECT_EQ(b->IsBoosting(), c.runs);
        EXPECT_NEAR(b->TimeLeft(), c.secondsLeft, 0.05f);
        EXPECT_FLOAT_EQ(fresh.world->time.timeScale, c.runs ? 2.0f : 1.0f);
        EXPECT_EQ(b->bBoost.Get()->interactable(), !c.runs);
        EXPECT_EQ(VnBehaviour::PLAYER.Get()->Gems(), 10);  // nothing charged again
        EXPECT_EQ(g->boostsUsed, 0);                       // nor counted again
        // Whatever was saved, the end now left is at most one boost away: the next start on this
        // clock cannot run a whole boost again for free.
        int64_t end = 0;
        if (c.runs) {
            ASSERT_TRUE(
                engine::Clock::ParseIso(fresh.store().GetString(std::string(BBoost::BOOST_END) + "1"), end));
            EXPECT_LE(end, kNow + 180'000 + 1'000);
        }
    }
}

TEST(BBoostTexts, DurationOnOfferAndTimeLeft) {
    EXPECT_EQ(BBoost::DurationText(180), "3min");
    EXPECT_EQ(BBoost::DurationText(150), "2min");
    EXPECT_EQ(BBoost::DurationText(60), "1min");
    EXPECT_EQ(BBoost::DurationText(3), "3s");  // the default would otherwise read "0min"
    EXPECT_EQ(BBoost::TimeLeftText(180), "3:00");
    EXPECT_EQ(BBoost::TimeLeftText(61.5f), "1:02");
    EXPECT_EQ(BBoost::TimeLeftText(0.2f), "0:01");
    EXPECT_EQ(BBoost::TimeLeftText(0), "0:00");
}

}  // namespace
