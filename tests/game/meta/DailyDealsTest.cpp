#include "game/meta/DailyDeals.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/collection/ItemReward.h"
#include "game/meta/MenuDailyMissions.h"
#include "game/meta/NoGemPopup.h"
#include "game/meta/PopupShop.h"
#include "tests/game/meta/ShopFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace Vornik;

namespace {

class DailyDealsTest : public shoptest::ShopFixture {
protected:
    std::string Countdown() const { return deals->countdown.Get()->text(); }
    int Summoned() const {
        int n = 0;
        for (ItemReward* r : scene.world->Find("Canvas")->GetComponentsInChildren<ItemReward>())
            n += r->summoned && !r->displayOnly;
        return n;
    }
    // Draws `times` days of deals at `level` and collects what was offered.
    std::set<std::string> OfferedOver(int level, int times) {
        data->SetInt(DataManager::LEVEL, level);
        std::set<std::string> seen;
        for (int i = 0; i < times; ++i) {
            deals->ResetDailyDeals();
            for (int s = 0; s < 3; ++s) seen.insert(Offered(s));
        }
        return seen;
    }
    static constexpr const char* kAllBought =
        R"([{"savedLevel":40,"savedIndex":1,"savedBought":true},{"savedLevel":40,"savedIndex":1,"savedBought":true},)"
        R"({"savedLevel":40,"savedIndex":1,"savedBought":true}])";
};

TEST_F(DailyDealsTest, ThePlayersLevelPicksThePool) {
    Load();
    const std::set<std::string> medium = {"Early", "Late", "Pal", "LateAlly"};
    const struct {
        int level;
        std::set<std::string> pool;
    } cases[] = {{41, medium},     {500, medium},         {501, {"Rare"}},       {700, {"Rare"}},
                 {1000, {"Rare"}}, {1001, {"Legendary"}}, {2500, {"Legendary"}}, {2501, {"Nightmare"}}};
    for (const auto& c : cases) {
        const std::set<std::string> seen = OfferedOver(c.level, 5);
        for (const std::string& name : seen)
            EXPECT_TRUE(c.pool.count(name)) << "level " << c.level << ": " << name;
    }
}

TEST_F(DailyDealsTest, OnlyWeaponsAndAlliesOpenAtTheLevelAreOfferedAndTheSlotsDiffer) {
    Load();
    // At level 1 what unlocks at 10 is open, what unlocks at 40 is not; coins are never a deal.
    EXPECT_EQ(OfferedOver(1, 20), (std::set<std::string>{"Early", "Pal"}));
    EXPECT_EQ(OfferedOver(40, 20), (std::set<std::string>{"Early", "Pal"}));
    EXPECT_EQ(OfferedOver(41, 20), (std::set<std::string>{"Early", "Late", "Pal", "LateAlly"}));
    for (int day = 0; day < 10; ++day) {
        deals->ResetDailyDeals();
        EXPECT_EQ((std::set<std::string>{Offered(0), Offered(1), Offered(2)}).size(), 3u);
    }
}

TEST_F(DailyDealsTest, BuyingPaysOnceSendsTheBatchAndIsKeptAtOnce) {
    scene.store().SetInt("Gems1", 50);
    Load();
    ItemShop* slot = Slot(1);
    EXPECT_EQ(slot->tPrice.Get()->text(), "40");
    EXPECT_EQ(slot->tNb.Get()->text(), "x3");
    ASSERT_TRUE(slot->reward.Get());
    EXPECT_TRUE(slot->reward.Get()->GetComponent<ItemReward>()->displayOnly);

    slot->bBuy.Get()->Click();
    slot->bBuy.Get()->Click();
    slot->Buy();  // a second purchase in the same frame pays nothing either
    EXPECT_EQ(player->Gems(), 10);
    EXPECT_TRUE(slot->bought);
    EXPECT_TRUE(slot->validateFeedback.Get()->activeSelf());
    EXPECT_FALSE(slot->bBuy.Get()->interactable());
    EXPECT_EQ(Summoned(), 3);
    // Written without waiting for a save: a crash now still finds the deal bought.
    const auto saved = data->GetArray<ItemShop::ItemSave>(DailyDeals::DAILY_DEALS);
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_TRUE(saved[1].savedBought);

    // 10 gems for a deal of 25: nothing changes and the popup names the shortfall.
    Slot(2)->bBuy.Get()->Click();
    EXPECT_EQ(player->Gems(), 10);
    EXPECT_FALSE(Slot(2)->bought);
    EXPECT_EQ(Summoned(), 3);
    NoGemPopup* popup = game->menuGame.Get()->noGemPopup.Get();
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(popup->text.Get()->text(), "You need 15 more gems!");
}

TEST_F(DailyDealsTest, ABatchIsPaidWithItsPriceAndTheSaveAndTheFlightsPayNothingMore) {
    scene.store().SetInt("Gems1", 50);
    Load();
    Slot(1)->Buy();
    ASSERT_EQ(Summoned(), 3);
    // Credited with the gems; what flies is only its picture, through a save and to its landing.
    for (ItemReward* r : scene.world->Find("Canvas")->GetComponentsInChildren<ItemReward>()) {
        if (r->summoned) {
            EXPECT_TRUE(r->paid());
        }
    }
    data->OnPause(true);
    scene.Step();
    EXPECT_EQ(Summoned(), 3);
    scene.StepSeconds(3.5f);
    EXPECT_EQ(Summoned(), 0);
    EXPECT_EQ(player->Gems(), 10);
}

// A slot that opens from a level offers nothing before it, and draws its deal of the day when the
// level is reached, from that level's pool (what unlocks at 40 can be offered at 41).
TEST_F(DailyDealsTest, ASlotOpeningAtALevelDrawsItsDealWhenThePlayerGetsThere) {
    scene.store().SetInt("Gems1", 100);
    Load();
    ItemShop* late = Slot(2);
    late->levelToOpen = 41;
    data->SetInt(DataManager::LEVEL, 1);
    const int64_t since = engine::Log::LastIndex();
    deals->ResetDailyDeals();
    EXPECT_FALSE(late->IsOpen());
    EXPECT_FALSE(late->OnSale());
    EXPECT_EQ(late->generatedWithIndex, -1);
    EXPECT_FALSE(late->bBuy.Get()->interactable());
    EXPECT_EQ(ErrorsSince(since), 0);  // passed by, not a pool without an offer
    late->Buy();
    EXPECT_EQ(player->Gems(), 100);
    scene.Step();
    EXPECT_EQ(late->generatedWithIndex, -1);  // still waiting

    data->SetInt(DataManager::LEVEL, 41);
    std::set<std::string> seen;
    for (int i = 0; i < 20 && seen.size() < 2; ++i) {
        late->SetReward(-1, -1, false);  // as the day's draw leaves it: open now, so drawn
        seen.insert(Offered(2));
    }
    EXPECT_TRUE(seen.count("Late") || seen.count("LateAlly")) << "only the early cards were offered";

    // The day's draw again at level 1, then the level comes in play: drawn once, kept at once.
    data->SetInt(DataManager::LEVEL, 1);
    deals->ResetDailyDeals();
    data->SetInt(DataManager::LEVEL, 41);
    scene.Step();
    ASSERT_TRUE(late->OnSale());
    const int drawn = late->generatedWithIndex;
    const auto saved = data->GetArray<ItemShop::ItemSave>(DailyDeals::DAILY_DEALS);
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[2].savedIndex, drawn);
    EXPECT_EQ(saved[2].savedLevel, 41);
    scene.Step(3);
    EXPECT_EQ(late->generatedWithIndex, drawn);
    EXPECT_NE(Offered(2), Offered(0));
    EXPECT_NE(Offered(2), Offered(1));

    const int dealsBefore = game->dealsBought;
    late->Buy();
    EXPECT_TRUE(late->bought);
    EXPECT_EQ(game->dealsBought, dealsBefore + 1);
}

TEST_F(DailyDealsTest, ARestartOnTheSameDayOffersTheSameDealsWithWhatWasBought) {
    scene.store().SetInt("Gems1", 100);
    Load();
    Slot(0)->bBuy.Get()->Click();
    const std::vector<std::string> before = {Offered(0), Offered(1), Offered(2)};
    data->SetLastConnection();
    scene.world->Destroy(scene.world->Find("Canvas/menuShop"));
    scene.Step();

    SetClock("2026-12-23T13:00:00Z");
    engine::GameObject* panel =
        engine::Templates::Instantiate(*scene.world, "Shop/Panel", scene.world->Find("Canvas"));
    deals = panel->Find("menuItems")->GetComponent<DailyDeals>();
    scene.Step();
    EXPECT_EQ((std::vector<std::string>{Offered(0), Offered(1), Offered(2)}), before);
    EXPECT_TRUE(Slot(0)->bought);
    EXPECT_FALSE(Slot(0)->bBuy.Get()->interactable());
    EXPECT_FALSE(Slot(1)->bought);
}

TEST_F(DailyDealsTest, AClockSetBackADayAndForwardAgainKeepsTodaysBoughtDeal) {
    scene.store().SetInt("Gems1", 100);
    Load();
    Slot(0)->bBuy.Get()->Click();
    const std::string bought = Offered(0);
    const auto restart = [&](const char* iso) {
        data->SetLastConnection();
        scene.world->Destroy(scene.world->Find("Canvas/menuShop"));
        scene.Step();
        SetClock(iso);
        engine::GameObject* panel =
            engine::Templates::Instantiate(*scene.world, "Shop/Panel", scene.world->Find("Canvas"));
        panel->SetName("menuShop");
        deals = panel->Find("menuItems")->GetComponent<DailyDeals>();
        scene.Step();
    };
    restart("2026-12-22T13:00:00Z");
    restart("2026-12-23T14:00:00Z");
    EXPECT_EQ(Offered(0), bought);
    EXPECT_TRUE(Slot(0)->bought);
    EXPECT_FALSE(Slot(0)->bBuy.Get()->interactable());
}

TEST_F(DailyDealsTest, TheResetHourDrawsAgainEveryDayTheGameKeepsRunning) {
    scene.store().SetInt("Gems1", 100);
    Load();
    EXPECT_EQ(Countdown(), "05:00:00");
    Slot(0)->Buy();
    SetClock("2026-12-23T12:54:51Z");
    scene.Step();
    EXPECT_EQ(Countdown(), "02:05:09");
    EXPECT_TRUE(Slot(0)->bought);

    SetClock("2026-12-23T15:00:00Z");
    scene.Step();
    EXPECT_FALSE(Slot(0)->bought);
    EXPECT_EQ(Countdown(), "24:00:00");
    scene.Step(5);
    EXPECT_FALSE(Slot(0)->bought);  // one draw per reset, not one per frame

    // A game left running draws the next day too.
    Slot(0)->Buy();
    SetClock("2026-12-24T15:00:03Z");
    scene.Step();
    EXPECT_FALSE(Slot(0)->bought);
    EXPECT_EQ(Countdown(), "23:59:57");
    EXPECT_FALSE(data->GetArray<ItemShop::ItemSave>(DailyDeals::DAILY_DEALS)[0].savedBought);

    // A clock moved back counts to the nearest reset instead of more than a day.
    SetClock("2026-12-22T10:00:00Z");
    scene.Step();
    EXPECT_EQ(Countdown(), "05:00:00");
}

TEST(DailyDealsStart, DrawsWhenTheClocksDealDayIsPastTheDayOfTheDeals) {
    // The deal day turns at 15:00 UTC. `drawnAt` is when the saved deals were drawn (null: a save
    // of a version that kept no day), `last` the end of the last session.
    const struct {
        const char* drawnAt;
        const char* last;
        const char* now;
        bool drawn;
    } cases[] = {
        {"2026-12-23T09:00:00Z", "2026-12-23T09:00:00Z", "2026-12-23T14:59:59Z", false},  // a second early
        {"2026-12-23T09:00:00Z", "2026-12-23T09:00:00Z", "2026-12-23T15:00:00Z", true},   // the reset itself
        {"2026-12-20T16:00:00Z", "2026-12-20T16:00:00Z", "2026-12-23T10:00:00Z", true},   // days away
        {"2026-12-22T16:00:00Z", "2026-12-22T18:00:00Z", "2026-12-23T10:00:00Z", false},  // same deal day
        // Saved after the reset with the shop never opened since: yesterday's deals are not kept.
        {"2026-12-21T16:00:00Z", "2026-12-22T16:00:00Z", "2026-12-23T10:00:00Z", true},
        {"2026-12-24T10:00:00Z", "2026-12-24T10:00:00Z", "2026-12-23T10:00:00Z", false},  // clock set back
        {nullptr, "2026-12-22T16:00:00Z", "2026-12-23T10:00:00Z", true},                  // older save
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.drawnAt ? c.drawnAt : "no day") + ", last " + c.last + " -> " + c.now);
        testsupport::GameScene scene;
        int64_t drawnAt = 0, now = 0;
        ASSERT_TRUE(engine::Clock::ParseIso(c.now, now));
        if (c.drawnAt) {
            ASSERT_TRUE(engine::Clock::ParseIso(c.drawnAt, drawnAt));
            scene.store().SetInt("DAILY_DEALS_DAY1", static_cast<int>(MenuDailyMissions::DayOf(drawnAt, 15)));
        }
        scene.world->clock().SetNow(now);
        scene.store().SetInt("LEVEL1", 40);
        scene.store().SetString("TIME_LAST_CONNECTION1", c.last);
        scene.store().SetString("DAILY_DEALS1", R"([{"savedLevel":40,"savedIndex":1,"savedBought":true},)"
                                                R"({"savedLevel":40,"savedIndex":1,"savedBought":true},)"
                                                R"({"savedLevel":40,"savedIndex":1,"savedBought":true}])");
        ASSERT_TRUE(scene.Load("Scenes/Shop"));
        auto* deals = scene.world->Find("Canvas/menuShop/menuItems")->GetComponent<DailyDeals>();
        scene.Step();
        EXPECT_EQ(!deals->dailyDeals[0].Get()->bought, c.drawn);
        // The day of what is on offer is kept with it.
        const int64_t offered =
            c.drawn ? MenuDailyMissions::DayOf(now, 15) : MenuDailyMissions::DayOf(drawnAt, 15);
        EXPECT_EQ(scene.store().GetInt("DAILY_DEALS_DAY1"), offered);
    }
}

TEST_F(DailyDealsTest, AClosedShopAcrossTheResetDrawsWhenItIsOpenedAndAfterARestart) {
    scene.store().SetInt("Gems1", 100);
    Load();
    Slot(0)->Buy();
    const int64_t drawnDay = deals->day();
    // The shop is closed (its panel inactive, so no per-frame draw) while the reset passes, and
    // the game saves after it.
    deals->gameObject()->SetActive(false);
    SetClock("2026-12-23T16:00:00Z");
    scene.Step();
    data->OnPause(true);
    EXPECT_EQ(data->GetInt(DailyDeals::DAILY_DEALS_DAY), drawnDay);
    // A restart the next morning, before the day's reset: the deals are those of the new day.
    scene.world->Destroy(scene.world->Find("Canvas/menuShop"));
    scene.Step();
    SetClock("2026-12-24T10:00:00Z");
    engine::GameObject* panel =
        engine::Templates::Instantiate(*scene.world, "Shop/Panel", scene.world->Find("Canvas"));
    deals = panel->Find("menuItems")->GetComponent<DailyDeals>();
    scene.Step();
    EXPECT_FALSE(Slot(0)->bought);
    EXPECT_EQ(deals->day(), drawnDay + 1);
}

TEST_F(DailyDealsTest, ADamagedOrOutdatedSaveGivesFreshDealsWithALoggedError) {
    scene.store().SetInt("LEVEL1", 40);
    scene.store().SetString("DAILY_DEALS1", "{broken");
    const int64_t mark = engine::Log::LastIndex();
    Load();
    EXPECT_GE(ErrorsSince(mark), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Offered(i).empty());
        EXPECT_FALSE(Slot(i)->bought);
    }

    // An entry beyond its pool (the pool shrank since) is drawn afresh for today's level, not kept
    // as bought.
    data->SetString(DailyDeals::DAILY_DEALS, R"([{"savedLevel":700,"savedIndex":5,"savedBought":true},)"
                                             R"({"savedLevel":40,"savedIndex":2,"savedBought":true}])");
    const int64_t mark2 = engine::Log::LastIndex();
    deals->SetDeals(true);
    EXPECT_EQ(ErrorsSince(mark2), 1);
    EXPECT_FALSE(Slot(0)->bought);
    EXPECT_EQ(Slot(0)->generatedWithLevel, 40);
    EXPECT_TRUE((std::set<std::string>{"Early", "Late", "Pal", "LateAlly"}).count(Offered(0))) << Offered(0);
    EXPECT_EQ(Offered(1), "Late");
    EXPECT_TRUE(Slot(1)->bought);
    EXPECT_FALSE(Slot(2)->bought);  // no saved entry: a fresh draw
}

TEST(DailyDealsCountdown, ShowsHoursMinutesAndSecondsOfTheSpan) {
    const struct {
        int64_t ms;
        const char* text;
    } cases[] = {{0, "00:00:00"},
                 {(2 * 3600 + 5 * 60 + 9) * 1000LL + 999, "02:05:09"},
                 {DailyDeals::kDayMs, "24:00:00"},
                 {-5000, "00:00:00"}};
    for (const auto& c : cases) EXPECT_EQ(DailyDeals::FormatCountdown(c.ms), c.text);
}

TEST_F(DailyDealsTest, SectionsOpenOneAtATimeAndEmptyCategoriesHide) {
    Load();
    EXPECT_FALSE(scene.world->Find("Canvas/menuShop/empty")->activeSelf());
    EXPECT_TRUE(scene.world->Find("Canvas/menuShop/menuItems/deals")->activeSelf());
    shop->bSkins.Get()->Click();
    EXPECT_TRUE(shop->menuSkins.Get()->activeSelf());
    EXPECT_FALSE(shop->menuItems.Get()->activeSelf());
    EXPECT_EQ(shop->bSkins.Get()->gameObject()->GetComponent<engine::UiImage>()->color,
              MenuShop::kSelectedColor);
    EXPECT_EQ(shop->bItems.Get()->gameObject()->GetComponent<engine::UiImage>()->color,
              (engine::Rgba{1, 1, 1, 1}));
    shop->OpenMenuItems();
    EXPECT_TRUE(shop->menuItems.Get()->activeSelf());
    EXPECT_FALSE(shop->menuSkins.Get()->activeSelf());
}

TEST_F(DailyDealsTest, TheShopOfferShowsOnePictureAndStepsAsideWhenTheShopIsOpen) {
    Load();
    engine::GameObject* o =
        engine::Templates::Instantiate(*scene.world, "Shop/Offer", scene.world->Find("Canvas"));
    auto* offer = o->GetComponent<PopupShop>();
    offer->menuShop = shop;
    engine::GameObject* pos = offer->popupPos.Get();

    // The shop panel is on screen: the offer closes again and may be made later.
    game->popupDisplayed = true;
    o->SetActive(true);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_FALSE(game->popupDisplayed);
    scene.Step();
    EXPECT_EQ(pos->childCount(), 0u);

    shop->gameObject()->SetActive(false);
    for (int i = 0; i < 3; ++i) {
        o->SetActive(true);
        scene.Step();
        EXPECT_EQ(pos->childCount(), 1u);
        o->SetActive(false);
        scene.Step();
        EXPECT_EQ(pos->childCount(), 0u);
    }
    o->SetActive(true);
    scene.Step();
    offer->bShop.Get()->Click();
    EXPECT_FALSE(o->activeSelf());
    EXPECT_TRUE(shop->menuSkins.Get()->activeSelf());
}

TEST_F(DailyDealsTest, TheShopOfferNeverPromotesWhatThePlayerOwns) {
    Load();
    engine::GameObject* o =
        engine::Templates::Instantiate(*scene.world, "Shop/Offer", scene.world->Find("Canvas"));
    auto* offer = o->GetComponent<PopupShop>();
    offer->menuShop = shop;
    shop->gameObject()->SetActive(false);
    engine::GameObject* pos = offer->popupPos.Get();
    auto shown = [&] {
        o->SetActive(true);
        scene.Step();
        std::string name = pos->childCount() == 1 ? engine::Templates::CleanName(pos->child(0)->name()) : "";
        o->SetActive(false);
        scene.Step();
        return name;
    };
    // The Plain skin is owned from the start: the Knight offer and the general skins offer both stand.
    ASSERT_TRUE(data->IsSkinUnlocked("Plain"));
    std::set<std::string> seen;
    for (int i = 0; i < 12; ++i) seen.insert(shown());
    EXPECT_EQ(seen, (std::set<std::string>{"PictureA", "PictureB"}));
    // The Knight owned too: neither is worth making, and the pop-up does not stay up empty.
    data->UnlockSkin("Knight");
    o->SetActive(true);
    scene.Step();
    EXPECT_FALSE(o->activeSelf());

    // An offer of the day's deals stands until every deal is bought.
    Vornik::VnBehaviour::RESOURCESMANAGER.Get()->popups = {engine::TemplateRef{"Shop/PictureDeals"}};
    EXPECT_EQ(shown(), "PictureDeals");
    for (const auto& slot : deals->dailyDeals) slot.Get()->bought = true;
    o->SetActive(true);
    scene.Step();
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(pos->childCount(), 0u);
}

}  // namespace
