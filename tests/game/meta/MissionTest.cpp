#include "game/meta/Mission.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/Tab.h"
#include "tests/game/flow/MenusFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Vornik;

namespace {

// The menu scene, whose mission list holds three goal-less missions, and a goal mission
// (tests/content/Meta/MissionGoal) built beside it with the goal a test sets.
class MissionTest : public flowtest::MenusFixture {
protected:
    // Shows the goal mission as the HUD's current one, so the game's events reach it.
    Mission& Make(const std::function<void(Mission&)>& goal) {
        if (Mission* old = hud->currentMission()) scene.world->Destroy(old->gameObject());
        resources->missions = {engine::TemplateRef{"Meta/MissionGoal"}};
        data->SetInt(MenuGame::MISSION, 0);
        hud->NewMission();
        Mission* m = hud->currentMission();
        EXPECT_NE(m, nullptr);
        goal(*m);
        scene.Step();  // first frame: the bases are taken
        return *m;
    }
    // The test HUD's tabs have no dots of their own.
    engine::GameObject* GiveDot(int tab) {
        engine::GameObject* dot = scene.world->CreateObject("notif");
        dot->SetActive(false);
        hud->tabs[tab].Get()->notif = dot;
        return dot;
    }
    bool Lit(const Mission& m) { return m.IsComplete() && m.bValidate.Get()->interactable(); }
};

TEST_F(MissionTest, CollectingPaysMovesTheSequenceOnAndEndsInTheLoopMission) {
    Begin();
    const int profil = data->GetInt(MenuGame::PROFIL);
    for (int i = 0; i < 3; ++i) {
        Mission* m = hud->currentMission();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->missionText, "a");
        m->coinsR = BigNumber(100);
        m->gemsReward = 4;
        m->UpdateMission();  // no goals: complete as soon as shown
        ASSERT_TRUE(m->IsComplete());
        m->Reward();
        m->Reward();  // a second click before the destruction pays nothing more
        scene.Step();
    }
    EXPECT_EQ(data->GetInt(MenuGame::MISSION), 3);
    EXPECT_EQ(data->GetInt(MenuGame::PROFIL), profil + 3);
    EXPECT_GE(data->GetInt(Player::GEMS), 12);
    ASSERT_NE(hud->currentMission(), nullptr);
    EXPECT_EQ(hud->currentMission()->gameObject()->name(), "MissionLoop(Clone)");
    EXPECT_EQ(scene.world->Find("Canvas")->GetComponentsInChildren<Mission>().size(), 1u);
}

TEST_F(MissionTest, EachGoalHoldsTheMissionBackUntilItIsMet) {
    Begin();
    data->SetInt(DataManager::LEVEL, 4);
    Mission& level = Make([](Mission& m) { m.levelToReach = 5; });
    EXPECT_FALSE(Lit(level));
    data->SetInt(DataManager::LEVEL, 5);
    game->EventZombieKilled();
    EXPECT_TRUE(Lit(level));

    engine::GameObject* weaponsDot = GiveDot(Mission::kWeaponsTab);
    game->EventWeaponUpgrade();  // before the mission appeared: does not count
    Mission& weapon = Make([](Mission& m) { m.weaponToUpgrade = true; });
    EXPECT_FALSE(Lit(weapon));
    EXPECT_TRUE(weaponsDot->activeSelf());
    game->EventWeaponUpgrade();
    EXPECT_TRUE(Lit(weapon));

    Mission& kills = Make([](Mission& m) { m.zombiesToKill = 20; });
    for (int i = 0; i < 19; ++i) game->EventZombieKilled();
    EXPECT_FALSE(Lit(kills));
    game->EventZombieKilled();
    EXPECT_TRUE(Lit(kills));

    Mission& summon = Make([](Mission& m) { m.buy30survivors = true; });
    EXPECT_FALSE(Lit(summon));
    game->buy30survivors = true;
    summon.UpdateMission();  // what the summon does when it sets the flag
    EXPECT_TRUE(Lit(summon));
}

TEST_F(MissionTest, TheDamageMissionShowsItsPointerOnceTheDamageRowPassesLevelFour) {
    Begin();
    Player* player = VnBehaviour::PLAYER.Get();
    player->upStatsTitles = {"Damage"};
    data->SetInt("DamageLevel", 4);
    Mission& m = Make([](Mission& x) {
        x.statID = 0;
        x.statLevelToReach = 5;
    });
    engine::GameObject* finger = m.finger.Get();
    EXPECT_FALSE(finger->activeSelf());
    EXPECT_FALSE(Lit(m));
    data->SetInt("DamageLevel", 5);
    game->EventUpgrade();
    EXPECT_TRUE(finger->activeSelf());
    EXPECT_TRUE(Lit(m));
}

TEST_F(MissionTest, DestroyingTheMissionHidesTheDotOfItsTab) {
    Begin();
    engine::GameObject* dot = GiveDot(Mission::kAlliesTab);
    Mission& m = Make([](Mission& x) { x.allyToUpgrade = true; });
    EXPECT_TRUE(dot->activeSelf());
    scene.world->Destroy(m.gameObject());
    scene.Step();
    EXPECT_FALSE(dot->activeSelf());
}

}  // namespace
