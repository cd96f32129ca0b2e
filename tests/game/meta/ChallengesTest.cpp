#include "game/meta/Challenge.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/flow/Tab.h"
#include "game/level/Map.h"
#include "game/meta/MenuChallenges.h"
#include "game/progression/UpStats.h"
#include "tests/game/flow/MenusFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace Vornik;

namespace {

// The test HUD's challenges panel: Butcher plays Maps/Challenge; Horde plays Meta/ChallengeWrongKey,
// which carries the key Butcher; one disk row costs 2 × its level.
class ChallengesTest : public flowtest::MenusFixture {
protected:
    static constexpr int kChallengesTab = 6;

    MenuChallenges* menu() const { return hud->menuChallenges.Get(); }
    Player* player() const { return VnBehaviour::PLAYER.Get(); }
    Challenge* Find(const std::string& key) const {
        for (Challenge* c : menu()->Challenges())
            if (c->challengerKey == key) return c;
        ADD_FAILURE() << "no challenge " << key;
        return nullptr;
    }
    engine::Button* Button(const std::string& key) const { return Find(key)->bChallenge.Get(); }
    std::string MapName() const { return game->map() ? game->map()->gameObject()->name() : "none"; }
    std::string LevelText(const std::string& key) const { return Find(key)->tLevel.Get()->text(); }

    // The first map, then the challenges tab opened as a player opens it (its buttons listen from
    // their first frame).
    void BeginWithPanel() {
        data->SetBool("Butcher", true);
        Begin();
        hud->ActivateTab(hud->tabs[kChallengesTab].Get());
        ASSERT_TRUE(menu()->gameObject()->activeInHierarchy());
        scene.Step();
    }
    // Taps a challenge and waits out the door's second.
    void Play(const std::string& key) {
        Button(key)->Click();
        scene.StepSeconds(Challenge::kStartDelay + 0.1f);
    }
};

TEST_F(ChallengesTest, ButtonsShowTheirLockOrTheirLevel) {
    data->SetInt("LevelButcher", 3);
    BeginWithPanel();
    struct Case {
        const char* key;
        bool open;
        const char* caption;
    } cases[] = {{"Butcher", true, "Level 3"}, {"Horde", false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const Challenge* ch = Find(c.key);
        EXPECT_EQ(ch->locker.Get()->activeSelf(), !c.open);
        EXPECT_EQ(ch->bChallenge.Get()->interactable(), c.open);
        EXPECT_FLOAT_EQ(ch->img.Get()->color.a, c.open ? 1.0f : 0.5f);
        EXPECT_EQ(ch->tLevel.Get()->gameObject()->activeSelf(), c.open);
        if (c.open) {
            EXPECT_EQ(LevelText(c.key), c.caption);
        }
    }

    // Switched off, a refresh does not switch an open challenge back on; switched on, a locked one
    // stays off.
    menu()->EnableChallenges(false);
    menu()->UpdateButtons();
    EXPECT_FALSE(Button("Butcher")->interactable());
    menu()->EnableChallenges(true);
    EXPECT_TRUE(Button("Butcher")->interactable());
    EXPECT_FALSE(Button("Horde")->interactable());

    // A challenge unlocked while the panel is open shows at its first level on the next refresh.
    data->SetInt("LevelHorde", 1);
    menu()->UpdateButtons();
    EXPECT_TRUE(Button("Horde")->interactable());
    EXPECT_EQ(LevelText("Horde"), "Level 1");
}

TEST_F(ChallengesTest, AWonChallengeRaisesItsLevelPaysThreeDisksAndKeepsThePlayersLevel) {
    data->SetInt("LevelButcher", 3);
    data->SetInt(DataManager::LEVEL, 40);
    BeginWithPanel();
    int homes = 0;
    game->onStateChange.AddListener([&](Game::States s) { homes += s == States::Home; });

    Button("Butcher")->Click();
    Button("Butcher")->Click();  // the door is closing: a second tap starts nothing more
    EXPECT_FALSE(menu()->challengesEnabled());
    EXPECT_FALSE(Button("Butcher")->interactable());
    scene.StepSeconds(Challenge::kStartDelay - 0.1f);
    EXPECT_EQ(MapName(), "Map0(Clone)");
    scene.StepSeconds(0.2f);
    EXPECT_EQ(MapName(), "Butcher(Clone)");
    EXPECT_EQ(homes, 1);
    EXPECT_EQ(game->state(), States::Playing);
    EXPECT_FALSE(Button("Butcher")->interactable());  // not during the challenge either

    game->Win();
    EXPECT_EQ(data->GetInt("LevelButcher"), 4);
    EXPECT_EQ(LevelText("Butcher"), "Level 4");
    EXPECT_FALSE(Button("Butcher")->interactable());  // while it pays out
    scene.StepSeconds(0.5f);
    EXPECT_EQ(Rewards(), (std::vector<std::string>{"Disk", "Disk", "Disk"}));
    scene.StepSeconds(3.5f);
    EXPECT_EQ(player()->Disks(), 3);
    EXPECT_EQ(data->GetLevel(), 40);
    EXPECT_EQ(MapName(), "Map0(Clone)");
    EXPECT_TRUE(Button("Butcher")->interactable());
}

TEST_F(ChallengesTest, ALostChallengeChangesNothingStoredAndRetryReplaysIt) {
    data->SetInt("LevelButcher", 3);
    data->SetInt(DataManager::LEVEL, 20);
    BeginWithPanel();
    for (const bool retry : {false, true}) {
        SCOPED_TRACE(retry ? "retry" : "the lose menu's delay");
        Play("Butcher");
        ASSERT_EQ(MapName(), "Butcher(Clone)");
        game->Lose();
        EXPECT_TRUE(resources->forceMapChallenge.IsEmpty());
        scene.StepSeconds(1);
        if (retry) lose->bRetry.Get()->Click();
        scene.StepSeconds(2.5f);
        EXPECT_EQ(data->GetInt("LevelButcher"), 3);
        EXPECT_EQ(player()->Disks(), 0);
        EXPECT_EQ(data->GetLevel(), 20);
        EXPECT_FALSE(game->GameLoop());  // a lost challenge does not send the player into loop mode
        // Retry plays the same challenge again, its buttons still off; the delay goes back to the level.
        EXPECT_EQ(MapName(), retry ? "Butcher(Clone)" : "Map0(Clone)");
        EXPECT_EQ(Button("Butcher")->interactable(), !retry);
    }
}

TEST_F(ChallengesTest, ClosingThePanelWhileTheDoorClosesStillStartsTheChallenge) {
    data->SetInt("LevelButcher", 1);
    BeginWithPanel();
    Button("Butcher")->Click();
    hud->ActivateTab(hud->tabs[0].Get());
    ASSERT_FALSE(menu()->gameObject()->activeInHierarchy());
    scene.StepSeconds(Challenge::kStartDelay + 0.1f);
    EXPECT_EQ(MapName(), "Butcher(Clone)");
    EXPECT_FALSE(menu()->startPending());
}

TEST_F(ChallengesTest, AChallengeTakenFromLoopModeLeavesItWithTheMapLevelCaughtUp) {
    data->SetInt("LevelButcher", 1);
    data->SetInt(DataManager::LEVEL, 20);
    data->SetInt(DataManager::MAPLEVEL, 3);
    BeginWithPanel();
    game->EnableLoop(true);
    Play("Butcher");
    EXPECT_FALSE(game->GameLoop());
    EXPECT_FALSE(hud->bNextLevel.Get()->gameObject()->activeSelf());
    EXPECT_EQ(data->GetMapLevel(), 8);  // as the next-level button would have moved it
    game->Win();
    scene.StepSeconds(3.5f);
    EXPECT_EQ(MapName(), "Map7(Clone)");
    EXPECT_EQ(data->GetLevel(), 20);
}

TEST_F(ChallengesTest, AChallengeMapOfAnotherChallengeIsNotPlayed) {
    data->SetInt("LevelButcher", 2);
    data->SetInt("LevelHorde", 1);
    BeginWithPanel();
    const int64_t since = engine::Log::LastIndex();
    Play("Horde");
    int named = 0;
    for (const engine::LogLine& l : engine::Log::Since(since))
        named += l.level == engine::LogLevel::Error &&
                 l.text.find("carries the key \"Butcher\"") != std::string::npos;
    EXPECT_EQ(named, 1);
    EXPECT_EQ(MapName(), "Map0(Clone)");
    EXPECT_TRUE(resources->forceMapChallenge.IsEmpty());
    EXPECT_TRUE(Button("Horde")->interactable());
    game->Win();  // an ordinary win, which pays neither challenge
    EXPECT_EQ(data->GetInt("LevelHorde"), 1);
    EXPECT_EQ(data->GetInt("LevelButcher"), 2);
}

TEST_F(ChallengesTest, TheDisksShownAndTheDiskRowsFollowEveryChange) {
    BeginWithPanel();
    UpStats* row = menu()->Rows().at(0);
    engine::Text* tDisks = menu()->tDisks.Get();
    EXPECT_EQ(tDisks->text(), "0");
    EXPECT_EQ(row->tPrice.Get()->text(), "2");
    EXPECT_FALSE(row->bUpgrade.Get()->interactable());

    player()->AddDisk(5);
    EXPECT_EQ(tDisks->text(), "5");
    EXPECT_TRUE(row->bUpgrade.Get()->interactable());

    row->TryToBuy();
    EXPECT_EQ(player()->Disks(), 3);
    EXPECT_EQ(row->Level(), 2);
    EXPECT_EQ(tDisks->text(), "3");
    EXPECT_EQ(row->tPrice.Get()->text(), "4");
    EXPECT_FALSE(row->bUpgrade.Get()->interactable());  // 3 disks left, level 2 costs 4
    row->TryToBuy();
    EXPECT_EQ(player()->Disks(), 3);
}

}  // namespace
