#include "game/meta/PopupOfflineGain.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/game/flow/MenusFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace Vornik;

namespace {

constexpr int64_t kNow = 1'798'000'000'000;  // a fixed UTC instant, in ms

// The menu scene with the offline-gain pop-up of tests/content/Meta/OfflineGain woken on demand,
// after the test has chosen the tuning, the level and the stored last connection time.
class PopupOfflineGainTest : public flowtest::MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        scene.world->clock().SetNow(kNow);
    }

    // Paid 10 coins a minute at level 1, from 5 minutes away. minutesAway: nullopt leaves no stored
    // time (a first start).
    PopupOfflineGain& Wake(std::optional<double> minutesAway, int level = 1, double multiplicator = 1.0) {
        if (minutesAway)
            data->SetString(DataManager::LAST_CONNECTION,
                            engine::Clock::FormatIso(kNow - static_cast<int64_t>(*minutesAway * 60'000.0)));
        data->SetInt(DataManager::LEVEL, level);
        engine::GameObject* holder = scene.world->CreateObject("holder");
        holder->SetActive(false);
        engine::GameObject* o =
            engine::Templates::Instantiate(*scene.world, engine::TemplateRef{"Meta/OfflineGain"}, holder);
        PopupOfflineGain* p = o ? o->GetComponent<PopupOfflineGain>() : nullptr;
        EXPECT_NE(p, nullptr);
        p->minimumTime = 5;
        p->baseCoin = BigNumber(10);
        p->multiplicator = multiplicator;
        holder->SetActive(true);  // wakes it
        return *p;
    }
    static bool Shown(const PopupOfflineGain& p) { return p.popup.Get()->activeSelf(); }
    static double Coins(const BigNumber& n) {
        return n.value * std::pow(10.0, static_cast<double>(n.exponent));
    }
};

TEST_F(PopupOfflineGainTest, ShownFromTheMinimumAndPaidByMinutesAndLevel) {
    struct Case {
        const char* what;
        std::optional<double> minutes;
        int level;
        double multiplicator;
        bool shown;
        double coins;
        const char* text;
    };
    const Case cases[] = {
        {"first start: no stored time", std::nullopt, 1, 1.0, false, 0, "0.0"},
        {"just under the minimum", 4.9, 1, 1.0, false, 0, "0.0"},
        {"the minimum itself", 5, 1, 1.0, true, 50, "50.0"},
        {"two hours at level 1", 120, 1, 1.0, true, 1200, "1.2K"},
        {"two hours at level 3, growing by 1.1", 120, 3, 1.1, true, 1452, "1.5K"},
        {"a clock set back a day", -1440, 1, 1.0, false, 0, "0.0"},
        {"ten years away: no cap", 5'256'000, 1, 1.0, true, 52'560'000, "52.6M"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data->DeleteKey(DataManager::LAST_CONNECTION);
        PopupOfflineGain& p = Wake(c.minutes, c.level, c.multiplicator);
        EXPECT_EQ(Shown(p), c.shown);
        EXPECT_NEAR(p.amount().value * std::pow(10.0, static_cast<double>(p.amount().exponent)), c.coins,
                    c.coins * 1e-9);
        EXPECT_EQ(p.tAmount.Get()->text(), c.text);
    }
}

TEST_F(PopupOfflineGainTest, AnUnreadableStoredTimePaysNothing) {
    data->SetString(DataManager::LAST_CONNECTION, "yesterday-ish");
    PopupOfflineGain& p = Wake(std::nullopt);
    EXPECT_FALSE(Shown(p));
    EXPECT_EQ(p.amount().value, 0);
}

TEST_F(PopupOfflineGainTest, CollectingPaysOnceAndHidesThePopup) {
    Begin();
    PopupOfflineGain& p = Wake(120);
    ASSERT_TRUE(Shown(p));
    Player* pl = VnBehaviour::PLAYER.Get();
    const BigNumber before = pl->Coins();
    p.bGet.Get()->Click();
    EXPECT_FALSE(Shown(p));
    EXPECT_TRUE((pl->Coins() - before).Equals(BigNumber(1200)));
    EXPECT_EQ(hud->tCoins.Get()->text(), pl->GetCoinsFormated());
    // The button moved out of the hidden pop-up (a careless layout): a second click pays nothing.
    p.bGet.Get()->gameObject()->SetParent(p.gameObject());
    p.bGet.Get()->Click();
    EXPECT_TRUE((pl->Coins() - before).Equals(BigNumber(1200)));
}

TEST_F(PopupOfflineGainTest, ComingBackFromTheBackgroundWelcomesTheTimeAwayAsAStartDoes) {
    Begin();
    PopupOfflineGain& p = Wake(std::nullopt);
    ASSERT_FALSE(Shown(p));
    auto& life = scene.world->Service<engine::AppLifecycle>();
    struct Away {
        double minutes;
        bool shown;
        double waiting;  // coins on the pop-up after the return
    };
    // A short absence: nothing. Two hours: the pop-up; the player goes away again with it open and
    // is back an hour later: the coins not collected yet are kept and the hour's added.
    for (const Away a : {Away{4, false, 0}, Away{120, true, 1200}, Away{60, true, 1800}}) {
        SCOPED_TRACE(a.minutes);
        life.SetInBackground(true);  // the save on going away writes the last connection
        scene.world->clock().SetNow(scene.world->clock().NowMs() + static_cast<int64_t>(a.minutes * 60'000));
        life.SetInBackground(false);
        EXPECT_EQ(Shown(p), a.shown);
        EXPECT_NEAR(Coins(p.amount()), a.waiting, 1e-6);
    }
    life.SetInBackground(false);  // a second report of the return changes nothing
    EXPECT_NEAR(Coins(p.amount()), 1800, 1e-6);
    EXPECT_EQ(life.backgroundCount(), 3);
}

TEST(PopupOfflineGainAmount, StaysFiniteAndGrowingPastTheDoubleRange) {
    // 1.05^(L − 1) leaves the double range near level 14,500.
    const BigNumber a = PopupOfflineGain::Amount(BigNumber(1), 1.05, 20'000, 60);
    const BigNumber b = PopupOfflineGain::Amount(BigNumber(1), 1.05, 20'001, 60);
    EXPECT_TRUE(std::isfinite(a.value));
    EXPECT_GT(a.exponent, 300);
    EXPECT_NEAR(b.value * std::pow(10.0, static_cast<double>(b.exponent - a.exponent)) / a.value, 1.05, 1e-6);
    EXPECT_EQ(PopupOfflineGain::Amount(BigNumber(1), 1.05, 1, std::nan("")).value, 0);
}

}  // namespace
