#include "game/meta/DailyMission.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/meta/ButtonDailyMissions.h"
#include "game/meta/MenuDailyMissions.h"
#include "tests/game/flow/MenusFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Vornik;

namespace {

int64_t Utc(const char* iso) {
    int64_t ms = 0;
    EXPECT_TRUE(engine::Clock::ParseIso(iso, ms)) << iso;
    return ms;
}

// The menu scene with the test panel (tests/content/Meta/DailyPanel, reset hour 10 UTC) and its HUD
// button. Each Open is an application start for the panel: a fresh wake on the same store.
class DailyMissionsTest : public flowtest::MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        Begin();
        scene.Step();  // the test map's first frame, and its complaints, out of the way
    }

    void Open(const char* nowIso) {
        scene.world->clock().SetNow(Utc(nowIso));
        std::vector<std::string> errors;
        root = engine::Templates::Instantiate(*scene.world, "Meta/DailyPanel", scene.world->Find("Canvas"),
                                              &errors);
        for (const std::string& e : errors) ADD_FAILURE() << e;
        ASSERT_NE(root, nullptr);
        menu = root->Find("MenuDailyMissions")->GetComponent<MenuDailyMissions>();
        button = root->Find("dailyMission")->GetComponent<ButtonDailyMissions>();
        hud->dailyMission = button;
        scene.Step();  // first frames of the button and the missions
    }
    // Quits (the store saves) and starts again at `nowIso`.
    void Restart(const char* nowIso) {
        data->onSave().Invoke();
        scene.world->Destroy(root);
        scene.Step();
        Open(nowIso);
    }
    DailyMission& M(const char* name) const {
        return *menu->gameObject()->Find(std::string("list/") + name)->GetComponent<DailyMission>();
    }
    static bool Shown(const DailyMission& m) { return m.gameObject()->activeSelf(); }
    static bool Lit(const DailyMission& m) { return m.bValidate.Get()->interactable(); }
    bool Dot() const { return root->Find("dailyMission/iNotif")->activeSelf(); }
    std::string Saved() const { return data->GetString(MenuDailyMissions::DAILIES, ""); }
    void Upgrades(int n) {
        for (int i = 0; i < n; ++i) game->EventUpgrade();
    }

    engine::GameObject* root = nullptr;
    MenuDailyMissions* menu = nullptr;
    ButtonDailyMissions* button = nullptr;
};

TEST_F(DailyMissionsTest, CoinRewardGrowsWithTheLevelAndStaysFiniteFarOut) {
    Open("2026-12-23T12:00:00Z");
    DailyMission& coins = M("Upgrades");  // coinsR 100
    struct Case {
        int level;
        double expected;  // as a plain double; 0 for "checked apart"
    } cases[] = {{1, 100}, {3, 100 * std::pow(double(1.15f), 2)}, {0, 100}, {-7, 100}};
    for (const Case& c : cases) {
        data->SetInt(DataManager::LEVEL, c.level);
        const BigNumber r = coins.GetRewardAmount();
        EXPECT_NEAR(r.value * std::pow(10.0, double(r.exponent)), c.expected, 1e-6) << "level " << c.level;
    }
    data->SetInt(DataManager::LEVEL, 3);
    menu->UpdateDailyRewards();
    EXPECT_EQ(coins.tReward.Get()->text(), "132.2");

    // Where the power, then the product, leaves the doubles' range the reward keeps growing by 15 %
    // a level instead of sticking at the largest double or turning into garbage.
    BigNumber last;
    for (int level : {4940, 4941, 5070, 5071, 6000, 6001}) {
        data->SetInt(DataManager::LEVEL, level);
        const BigNumber r = coins.GetRewardAmount();
        EXPECT_TRUE(std::isfinite(r.value)) << level;
        EXPECT_EQ(r.exponent % 3, 0) << level;
        EXPECT_GE(r.value, 1) << level;
        EXPECT_LT(r.value, 1000) << level;
        const double log10 = std::log10(r.value) + double(r.exponent);
        EXPECT_NEAR(log10, 2 + (level - 1) * std::log10(double(1.15f)), 1e-6) << level;
        if (level != 4940) {
            EXPECT_GT(r, last) << level;
        }
        last = r;
    }
    EXPECT_EQ(M("Kills").GetRewardAmount(), BigNumber());  // a gem mission
}

TEST_F(DailyMissionsTest, AMissionCountsFromItsDayCompletesAtItsTargetAndRaisesTheDot) {
    Upgrades(5);  // before the panel existed: not today's progress
    Open("2026-12-23T12:00:00Z");
    DailyMission& up = M("Upgrades");
    EXPECT_EQ(up.Progress(), 0);
    Upgrades(2);
    EXPECT_FALSE(Lit(up));
    EXPECT_EQ(up.tProgress.Get()->text(), "2/3");
    EXPECT_FALSE(Dot());
    EXPECT_EQ(up.gameObject()->siblingIndex(), 0);
    M("Kills").gameObject()->SetSiblingIndex(0);

    Upgrades(1);
    EXPECT_TRUE(up.IsComplete());
    EXPECT_TRUE(Lit(up));
    EXPECT_EQ(up.gameObject()->siblingIndex(), 0);  // moved to the top
    EXPECT_EQ(up.background.Get()->color, (engine::Rgba{0, 1, 0, 1}));
    EXPECT_TRUE(Dot());
    Upgrades(4);
    EXPECT_EQ(up.tProgress.Get()->text(), "3/3");

    // Opening hides the dot; closing with a mission still waiting shows it again.
    button->Open();
    EXPECT_FALSE(Dot());
    EXPECT_EQ(menu->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().x, 0);
    button->Close();
    EXPECT_TRUE(Dot());
    EXPECT_GT(menu->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().x, 1000);
    EXPECT_TRUE(menu->gameObject()->activeSelf());  // closed, still counting
    for (int i = 0; i < 5; ++i) game->EventZombieKilled();
    EXPECT_TRUE(M("Kills").IsComplete());
}

// The missions on the player's other systems: each counts its own event only (a card level of
// either kind), completes at its target, keeps its day over a restart and starts again at a reset.
TEST_F(DailyMissionsTest, SystemMissionsCountTheirOwnEventsKeepTheDayAndStartAgainAtTheReset) {
    data->SetInt(MenuDailyMissions::DAILIES_DAY, MenuDailyMissions::DayOf(Utc("2026-12-23T12:00:00Z"), 10));
    game->EventMerge();  // before the panel existed: not today's
    Open("2026-12-23T12:00:00Z");
    Game* g = game;
    const std::function<void()> events[] = {[g] { g->EventWeaponUpgrade(); }, [g] { g->EventAllyUpgrade(); },
                                            [g] { g->EventMerge(); },         [g] { g->EventSummon(); },
                                            [g] { g->EventChallenge(); },     [g] { g->EventDealBought(); }};
    const char* names[] = {"CardLevels", "Merges", "Summons", "Challenges", "Deals"};
    // One of each event: the card levels count both kinds, every other mission only its own.
    for (const std::function<void()>& event : events) event();
    for (const char* name : names) {
        EXPECT_EQ(M(name).Progress(), std::string(name) == "CardLevels" ? 2 : 1) << name;
        EXPECT_EQ(M(name).IsComplete(), std::string(name) == "CardLevels") << name;
    }
    EXPECT_EQ(M("Kills").Progress(), 0);
    EXPECT_EQ(M("Upgrades").Progress(), 0);
    EXPECT_EQ(game->merges, 2);
    EXPECT_EQ(game->summons, 1);
    EXPECT_EQ(game->challengesPlayed, 1);
    EXPECT_EQ(game->dealsBought, 1);

    game->EventMerge();
    EXPECT_TRUE(M("Merges").IsComplete());
    EXPECT_EQ(M("Merges").tProgress.Get()->text(), "2/2");
    EXPECT_TRUE(Dot());
    M("Merges").Reward();
    EXPECT_FALSE(Shown(M("Merges")));

    // A restart the same day: collected stays collected, the rest keep their count.
    Restart("2026-12-23T13:00:00Z");
    EXPECT_FALSE(Shown(M("Merges")));
    EXPECT_TRUE(M("CardLevels").IsComplete());
    EXPECT_EQ(M("Summons").Progress(), 1);
    game->EventSummon();
    EXPECT_TRUE(M("Summons").IsComplete());

    // The next day: every one of them waits again from zero.
    Restart("2026-12-24T11:00:00Z");
    for (const char* name : names) {
        EXPECT_TRUE(Shown(M(name))) << name;
        EXPECT_FALSE(M(name).IsComplete()) << name;
        EXPECT_EQ(M(name).Progress(), 0) << name;
    }
}

TEST_F(DailyMissionsTest, CollectingPaysOnceAndIsStoredAtOnce) {
    Open("2026-12-23T12:00:00Z");
    const int gems = data->GetInt(Player::GEMS);
    const BigNumber coins = VnBehaviour::PLAYER.Get()->Coins();
    DailyMission& up = M("Upgrades");
    DailyMission& kills = M("Kills");
    up.Reward();  // not complete yet: nothing
    EXPECT_TRUE(Shown(up));
    Upgrades(3);
    for (int i = 0; i < 5; ++i) game->EventZombieKilled();
    up.Reward();
    up.Reward();
    kills.Reward();
    kills.Reward();
    EXPECT_FALSE(Shown(up));
    EXPECT_FALSE(Shown(kills));
    EXPECT_EQ(data->GetInt(Player::GEMS), gems + 2);
    EXPECT_EQ(VnBehaviour::PLAYER.Get()->Coins(), coins + BigNumber(100));
    // Without a save signal (a crash right now) the store already knows both were collected, and
    // holds the coins they paid.
    BigNumber stored;
    ASSERT_TRUE(FromJson(data->GetString(Player::COINS, ""), stored));
    EXPECT_EQ(stored, coins + BigNumber(100));
    EXPECT_NE(Saved().find("{\"ID\":\"Kills\",\"done\":true"), std::string::npos) << Saved();
    EXPECT_NE(Saved().find("{\"ID\":\"Upgrades\",\"done\":true"), std::string::npos) << Saved();
    // A collected mission counts nothing more and cannot complete again.
    Upgrades(3);
    EXPECT_EQ(up.Progress(), 3);
    // A panel hidden by deactivation at save time does not take today's missions with it.
    menu->gameObject()->SetActive(false);
    data->onSave().Invoke();
    EXPECT_NE(Saved().find("{\"ID\":\"PlayTime\",\"done\":false"), std::string::npos) << Saved();
}

TEST_F(DailyMissionsTest, ARestartKeepsTheDaysProgressAndWhatWasCollected) {
    Open("2026-12-23T12:00:00Z");
    Upgrades(2);
    for (int i = 0; i < 5; ++i) game->EventZombieKilled();
    M("Kills").Reward();
    scene.StepSeconds(4);
    Restart("2026-12-23T13:00:00Z");
    EXPECT_EQ(M("Upgrades").Progress(), 2);
    EXPECT_FALSE(Shown(M("Kills")));
    EXPECT_NEAR(M("PlayTime").Progress(), 4, 0.1);
    Upgrades(1);  // the third of the day, though only the first since the restart
    EXPECT_TRUE(M("Upgrades").IsComplete());

    // Completed but not collected before the restart: still collectable after it.
    Restart("2026-12-23T14:00:00Z");
    EXPECT_TRUE(M("Upgrades").IsComplete());
    EXPECT_TRUE(Lit(M("Upgrades")));
    EXPECT_TRUE(Dot());
}

// Last start at `first`, next at `second`: whether the second start brings fresh missions.
TEST_F(DailyMissionsTest, AStartBringsANewDayOnlyOnceTheResetHourHasPassedSinceTheMissionsOnDisplay) {
    struct Case {
        const char* first;
        const char* second;
        bool fresh;
    } cases[] = {
        {"2026-12-23T12:00:00Z", "2026-12-23T20:00:00Z", false},  // same day
        {"2026-12-22T20:00:00Z", "2026-12-23T08:00:00Z", false},  // yesterday after 10:00, today before
        {"2026-12-23T08:00:00Z", "2026-12-23T11:00:00Z", true},   // across today's 10:00
        {"2026-12-21T20:00:00Z", "2026-12-23T08:00:00Z", true},   // closed over a whole reset day
        {"2026-12-23T12:00:00Z", "2026-12-22T12:00:00Z", false},  // clock set back
    };
    for (const Case& c : cases) {
        data->DeleteKey(MenuDailyMissions::DAILIES_DAY);
        data->DeleteKey(MenuDailyMissions::DAILIES);
        Open(c.first);
        Upgrades(1);
        for (int i = 0; i < 5; ++i) game->EventZombieKilled();
        M("Kills").Reward();
        Restart(c.second);
        EXPECT_EQ(Shown(M("Kills")), c.fresh) << c.first << " then " << c.second;
        EXPECT_EQ(M("Upgrades").Progress(), c.fresh ? 0 : 1) << c.first << " then " << c.second;
        scene.world->Destroy(root);
        scene.Step();
    }
}

TEST_F(DailyMissionsTest, AClockSentYearsAheadAndBackNeverPaysTodayTwice) {
    for (const bool inPlay : {false, true}) {
        SCOPED_TRACE(inPlay ? "clock moved while playing" : "clock moved between starts");
        data->DeleteKey(MenuDailyMissions::DAILIES_DAY);
        data->DeleteKey(MenuDailyMissions::DAILIES_LEFT_DAY);
        Open("2026-12-23T12:00:00Z");
        Upgrades(1);
        for (int i = 0; i < 5; ++i) game->EventZombieKilled();
        M("Kills").Reward();
        if (inPlay) {
            scene.world->clock().SetNow(Utc("2100-06-01T12:00:00Z"));
            scene.Step();
        } else {
            Restart("2100-06-01T12:00:00Z");
        }
        EXPECT_TRUE(Shown(M("Kills")));  // another day: its own missions
        Restart("2026-12-23T13:00:00Z");
        EXPECT_FALSE(Shown(M("Kills")));  // today's, as they were left: already collected
        EXPECT_EQ(M("Upgrades").Progress(), 1);
        Restart("2026-12-24T11:00:00Z");
        EXPECT_TRUE(Shown(M("Kills")));  // and tomorrow is a new day again
        scene.world->Destroy(root);
        scene.Step();
    }
}

TEST_F(DailyMissionsTest, TheResetHourPassingInPlayBringsEveryMissionBackWaiting) {
    data->SetInt(MenuDailyMissions::DAILIES_DAY, MenuDailyMissions::DayOf(Utc("2026-12-23T09:59:58Z"), 10));
    Open("2026-12-23T09:59:58Z");
    EXPECT_FALSE(menu->resetSinceWake());
    Upgrades(3);  // complete, moved to the top
    for (int i = 0; i < 5; ++i) game->EventZombieKilled();
    M("Kills").Reward();
    ASSERT_EQ(M("Kills").gameObject()->siblingIndex(), 0);  // the last to complete went to the top
    M("PlayTime").gameObject()->SetSiblingIndex(4);
    scene.StepSeconds(1);
    EXPECT_TRUE(M("Upgrades").IsComplete());
    scene.world->clock().Advance(2);
    scene.Step();
    EXPECT_TRUE(menu->resetSinceWake());
    for (const char* name : {"Upgrades", "Kills"}) {
        EXPECT_TRUE(Shown(M(name))) << name;
        EXPECT_FALSE(M(name).IsComplete()) << name;
        EXPECT_FALSE(Lit(M(name))) << name;
        EXPECT_EQ(M(name).Progress(), 0) << name;
    }
    EXPECT_EQ(M("Upgrades").background.Get()->color,
              (engine::Rgba{0x2A / 255.f, 0x31 / 255.f, 0x50 / 255.f, 1}));
    EXPECT_EQ(M("Upgrades").gameObject()->siblingIndex(), 0);
    EXPECT_EQ(M("Kills").gameObject()->siblingIndex(), 1);
    EXPECT_EQ(M("PlayTime").gameObject()->siblingIndex(), 2);
    EXPECT_EQ(data->GetInt(MenuDailyMissions::DAILIES_DAY),
              MenuDailyMissions::DayOf(Utc("2026-12-23T10:00:00Z"), 10));
    // The next one comes a day later, not at every frame.
    Upgrades(1);
    scene.world->clock().Advance(23 * 3600);
    scene.Step();
    EXPECT_EQ(M("Upgrades").Progress(), 1);
    scene.world->clock().Advance(3600);
    scene.Step();
    EXPECT_EQ(M("Upgrades").Progress(), 0);
}

TEST_F(DailyMissionsTest, PlayTimeCountsGameSecondsAndTheGiftWaitsForLevelTwo) {
    data->SetInt(DataManager::LEVEL, 1);
    Open("2026-12-23T12:00:00Z");
    EXPECT_FALSE(Shown(M("Gift")));
    EXPECT_EQ(M("PlayTime").tProgress.Get()->text(), "0:00/0:10");
    scene.StepSeconds(9.5f);
    EXPECT_FALSE(M("PlayTime").IsComplete());
    scene.StepSeconds(1);
    EXPECT_TRUE(M("PlayTime").IsComplete());
    EXPECT_EQ(M("PlayTime").tProgress.Get()->text(), "0:10/0:10");

    // Held back, not collected: a restart at level 1 still holds it back, the win to level 2 brings it.
    Restart("2026-12-23T12:10:00Z");
    EXPECT_FALSE(Shown(M("Gift")));
    EXPECT_TRUE(M("PlayTime").IsComplete());
    data->SetInt(DataManager::LEVEL, 2);
    menu->UpdateDailyRewards();
    EXPECT_TRUE(Shown(M("Gift")));
    EXPECT_TRUE(M("Gift").IsComplete());
    EXPECT_TRUE(Dot());

    M("Gift").Reward();
    scene.world->clock().Advance(24 * 3600);
    scene.Step(2);
    EXPECT_TRUE(Shown(M("Gift")));
    EXPECT_TRUE(M("Gift").IsComplete());
    EXPECT_FALSE(M("PlayTime").IsComplete());  // a new day, counting again from zero
}

TEST_F(DailyMissionsTest, AnAdvertMissionIsCollectableAtOnceButPaysNothingWithoutAnAdvert) {
    Open("2026-12-23T12:00:00Z");
    DailyMission& ad = M("Advert");
    EXPECT_TRUE(Lit(ad));
    EXPECT_FALSE(Dot());  // always collectable: no dot for it
    const int gems = data->GetInt(Player::GEMS);
    ad.bValidate.Get()->onClick.Invoke();  // no services in this scene
    EXPECT_EQ(data->GetInt(Player::GEMS), gems);
    EXPECT_TRUE(Shown(ad));
}

TEST_F(DailyMissionsTest, DamagedSavesAndBadContentAreLoggedNeverFatal) {
    const int64_t since = engine::Log::LastIndex();
    data->SetInt(MenuDailyMissions::DAILIES_DAY, MenuDailyMissions::DayOf(Utc("2026-12-23T12:00:00Z"), 10));
    data->SetString(MenuDailyMissions::DAILIES, "[{\"ID\":\"Kills\",\"done\":tru");
    Open("2026-12-23T12:00:00Z");
    EXPECT_EQ(ErrorsSince(since), 1);
    EXPECT_TRUE(Shown(M("Kills")));
    scene.world->Destroy(root);
    scene.Step();

    const int64_t second = engine::Log::LastIndex();
    data->SetString(MenuDailyMissions::DAILIES,
                    "[{\"ID\":\"Kills\",\"done\":false,\"progress\":-4},{\"ID\":\"Nobody\",\"done\":true}]");
    Open("2026-12-23T12:00:00Z");
    EXPECT_EQ(ErrorsSince(second), 1);
    EXPECT_EQ(M("Kills").Progress(), 0);

    // A stored day far ahead of any clock is damage: today's missions, with an error.
    const int64_t third = engine::Log::LastIndex();
    data->SetInt(MenuDailyMissions::DAILIES_DAY, 2'000'000'000);
    Restart("2026-12-23T12:00:00Z");
    EXPECT_EQ(ErrorsSince(third), 1);
    EXPECT_EQ(data->GetInt(MenuDailyMissions::DAILIES_DAY),
              MenuDailyMissions::DayOf(Utc("2026-12-23T12:00:00Z"), 10));

    DailyMission& m = M("Upgrades");
    m.upgradesNb = 0;
    EXPECT_NE(m.ContentError().find("no goal"), std::string::npos);
    m.killNb = 2;
    m.playTime = 30;
    EXPECT_NE(m.ContentError().find("more than one goal"), std::string::npos);
}

}  // namespace
