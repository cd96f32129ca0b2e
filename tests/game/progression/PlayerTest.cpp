/*
 * Tests the player's wallet, purchases, team, first start and combat numbers against a real data
 * manager and its store. Tests act on the player, then look either at its values in memory or at
 * the stored text, which can differ until a save. Making a second player over the same store
 * stands for a restart. The wallet is read as soon as a player is made, whereas the first start
 * and the team need a frame, and the ally objects a little longer.
 */
#include "game/progression/Player.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/combat/Character.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/framework/DataManager.h"
#include "game/framework/ResourcesManager.h"
#include "game/meta/NoGemPopup.h"
#include "game/progression/StatsManager.h"
#include "game/progression/UpStats.h"
#include "support/GameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace Vornik;

namespace {

std::string LoggedSince(int64_t index) {
    std::string out;
    for (const engine::LogLine& l : engine::Log::Since(index)) out += l.text + "\n";
    return out;
}

// The managers the player works with, and a player made on demand, so a test can "restart" by
// making another one over the same store.
class PlayerTest : public ::testing::Test {
protected:
    // The data manager exists before any player is made, because a new player reads its coins from
    // it straight away. The two slots are bare objects for allies to be placed under.
    void SetUp() override {
        engine::GameObject* managers = scene.world->CreateObject("Managers");
        data = managers->AddComponent<DataManager>();
        managers->AddComponent<ResourcesManager>();
        for (int i = 0; i < 2; ++i) slots[i] = scene.world->CreateObject("Ally" + std::to_string(i));
    }
    // Destroys the player before it, so one made here replaces the last and pointers to the old
    // one must not be used again. The team size, slots and titles are set before the first frame,
    // when the saved team is loaded. No frame is run here, so a test that needs one steps the
    // scene itself.
    Player* MakePlayer(int teamMax = 1) {
        if (_holder) scene.world->Destroy(_holder);
        _holder = scene.world->CreateObject("Player");
        Player* p = _holder->AddComponent<Player>();
        p->setTeamMax(teamMax);
        p->alliesPos = {slots[0], slots[1]};
        p->upStatsTitles = {"Damage",   "Life",          "Regen",         "AttackSpeed",   "",
                            "Critical", "SuperCritical", "HyperCritical", "CriticalDamage"};
        return p;
    }
    // Reads the store directly, past the data manager, which keeps a key under its name followed
    // by 1: "COINS" is stored as "COINS1". Has() goes through the manager and takes the plain
    // name.
    std::string Stored(const std::string& key) { return scene.store().GetString(key + "1"); }
    int StoredInt(const std::string& key) { return scene.store().GetInt(key + "1"); }
    bool Has(const std::string& key) { return data->HasKey(key); }

    testsupport::GameScene scene;
    DataManager* data = nullptr;
    engine::GameObject* slots[2] = {};

private:
    engine::GameObject* _holder = nullptr;
};

TEST_F(PlayerTest, EveryWalletChangeIsWrittenAtOnceButKillCoinsWaitForTheNext) {
    Player* p = MakePlayer();
    p->AddCoins(BigNumber(1500.0));
    EXPECT_EQ(p->GetCoinsFormated(), "1.5K");
    EXPECT_EQ(Stored("COINS"), R"({"value":1.5,"exponent":3})");
    EXPECT_EQ(Stored("COINS_EARNED"), R"({"value":1.5,"exponent":3})");

    // Memory now holds 2000 while the store still holds 1500. The gems added next write both.
    p->AddCoins(BigNumber(500.0), false);  // a kill's coins
    EXPECT_EQ(Stored("COINS"), R"({"value":1.5,"exponent":3})");
    p->AddGems(5);  // carries them along
    EXPECT_EQ(Stored("COINS"), R"({"value":2.0,"exponent":3})");
    p->AddCoins(BigNumber(500.0), false);
    p->AddDisk(3);
    EXPECT_EQ(StoredInt("Gems"), 5);
    EXPECT_EQ(StoredInt("Disks"), 3);
    EXPECT_EQ(Stored("COINS"), R"({"value":2.5,"exponent":3})");

    // 2500 less 1500 leaves 1000, while the earned total stays at 1500 + 500 + 500 = 2500.
    p->UseCoins(BigNumber(1500.0));
    EXPECT_EQ(Stored("COINS"), R"({"value":1.0,"exponent":3})");
    EXPECT_EQ(Stored("COINS_EARNED"), R"({"value":2.5,"exponent":3})");  // spending earns nothing back
    p->AddCoins(BigNumber(1.0), false);
    scene.world->Pause(true);  // the save signal writes what the kills left in memory
    EXPECT_EQ(Stored("COINS"), R"({"value":1.001,"exponent":3})");

    // The new player has only the store to read from, so these values prove that the save was
    // complete: 1000 + 1 coins in hand and 2500 + 1 earned.
    Player* again = MakePlayer();
    EXPECT_EQ(again->Coins(), BigNumber(1001.0));
    EXPECT_EQ(again->CoinsEarned(), BigNumber(2501.0));
    EXPECT_EQ(again->Gems(), 5);
    EXPECT_EQ(again->Disks(), 3);
}

// The gem count tells which calls paid: 100 - 10 - 10 = 80, then 30, 10 and 30 more leave 10. A
// refused call must leave the balance as it was.
TEST_F(PlayerTest, ABuyerBusyWithAPurchaseIsNeverChargedAgain) {
    Player* p = MakePlayer();
    p->AddGems(100);
    // Any component can be a buyer; these stand for a deal slot and a summon button.
    VnBehaviour* shop = scene.world->CreateObject("Deal")->AddComponent<VnBehaviour>();
    VnBehaviour* summon = scene.world->CreateObject("Summon")->AddComponent<VnBehaviour>();

    // A purchase that is over at once: a second tap in the same frame pays nothing, the next frame's does.
    EXPECT_TRUE(p->BuyWithGems(*shop, 10));
    EXPECT_FALSE(p->BuyWithGems(*shop, 10));
    // A purchase that is not held ends with its frame, so one step frees the buyer.
    scene.Step();
    EXPECT_TRUE(p->BuyWithGems(*shop, 10));
    EXPECT_EQ(p->Gems(), 80);

    // One held until its end, whatever the frames meanwhile; other buyers are not held up by it.
    EXPECT_TRUE(p->BuyWithGems(*summon, 30, true));
    scene.Step(30);
    // With the third argument true the buyer stays busy through the frames until EndPurchase. Both
    // ways of starting a purchase are refused meanwhile.
    EXPECT_TRUE(p->IsBuying(*summon));
    EXPECT_FALSE(p->BuyWithGems(*summon, 30, true));
    EXPECT_FALSE(p->BeginPurchase(*summon));
    EXPECT_TRUE(p->BuyWithGems(*shop, 10));
    // Frees the buyer at once: the next purchase goes through with no frame in between.
    p->EndPurchase(*summon);
    EXPECT_TRUE(p->BuyWithGems(*summon, 30, true));
    EXPECT_EQ(p->Gems(), 10);

    // Short of gems: nothing taken, and the buyer is not left busy.
    scene.Step();
    // The step above ended the deal slot's last purchase, so this refusal comes from the price of
    // 11 against 10 gems and not from a busy buyer.
    EXPECT_FALSE(p->BuyWithGems(*shop, 11));
    EXPECT_FALSE(p->IsBuying(*shop));
    EXPECT_EQ(p->Gems(), 10);
}

TEST_F(PlayerTest, SpendingFloorsEveryBalanceAtZero) {
    Player* p = MakePlayer();
    p->AddCoins(BigNumber(5.0));
    EXPECT_TRUE(p->CanBuyWithCoins(BigNumber(5.0)));
    EXPECT_FALSE(p->CanBuyWithCoins(BigNumber(8.0)));
    p->UseCoins(BigNumber(8.0));  // a price nobody checked: nothing left, not 3
    EXPECT_EQ(p->Coins(), BigNumber());

    p->AddGems(3);
    // 3 gems do not cover 5, but once 2 more are added the exact price is enough.
    EXPECT_FALSE(p->CanBuyWithGems(5));
    p->AddGems(2);
    EXPECT_TRUE(p->CanBuyWithGems(5));
    p->UseGems(7);
    EXPECT_EQ(p->Gems(), 0);

    p->AddDisk(2);
    EXPECT_TRUE(p->CanBuyWithDisks(2));
    EXPECT_FALSE(p->CanBuyWithDisks(3));
    p->UseDisk(5);
    EXPECT_EQ(p->Disks(), 0);
    // The count was 0, so this puts it at the largest int. Adding 10 more must hold it there, as
    // signed overflow is undefined in C++.
    p->AddDisk(std::numeric_limits<int>::max());
    p->AddDisk(10);
    EXPECT_EQ(p->Disks(), std::numeric_limits<int>::max());
}

TEST_F(PlayerTest, UnreadableCoinsReadAsZeroAndTheTextSurvivesUntilTheNextSave) {
    const std::string bad = R"({"value":"lots","exponent":3})";
    data->SetString(Player::COINS, bad);
    // Taken before the player is made, because the coins are read, and the error logged, during
    // its creation.
    const int64_t before = engine::Log::LastIndex();
    Player* p = MakePlayer();
    EXPECT_NE(LoggedSince(before).find("\"COINS\" record cannot be read"), std::string::npos);
    EXPECT_EQ(p->Coins(), BigNumber());
    EXPECT_EQ(Stored("COINS"), bad);
    // The bad text is also copied under a key of its own. The next save replaces the coins record,
    // and from then on the copy is the only place where the text remains.
    EXPECT_EQ(Stored(Player::COINS_UNREADABLE), bad);

    p->AddCoins(BigNumber(7.0));
    scene.world->Pause(true);
    EXPECT_EQ(Stored("COINS"), R"({"value":7.0,"exponent":0})");
    EXPECT_EQ(Stored(Player::COINS_UNREADABLE), bad);
}

// A NaN or infinite amount is ignored as a whole, so the balance of 2 stays. Once inside the
// wallet it would spoil each later sum and then the saved record.
TEST_F(PlayerTest, NonFiniteAmountsNeverReachTheWalletOrTheSave) {
    Player* p = MakePlayer();
    p->AddCoins(BigNumber(2.0));
    BigNumber nan;
    nan.value = std::numeric_limits<double>::quiet_NaN();
    BigNumber inf;
    inf.value = std::numeric_limits<double>::infinity();
    p->AddCoins(nan);
    p->AddCoins(inf);
    p->UseCoins(nan);
    EXPECT_EQ(p->Coins(), BigNumber(2.0));
    // Saturating amounts stay finite.
    const BigNumber huge(999.0, std::numeric_limits<int64_t>::max() - 2);
    // Twice 999 is 1998, and writing that as 1.998 takes an exponent three higher, one past the
    // largest int64_t. The sum has to stop at a limit instead of wrapping round.
    p->AddCoins(huge);
    p->AddCoins(huge);
    EXPECT_TRUE(std::isfinite(p->Coins().value));
    scene.world->Pause(true);
    BigNumber saved;
    // Reading the stored text back shows that such an extreme amount is still written in a form
    // the loader accepts.
    ASSERT_TRUE(FromJson(Stored("COINS"), saved));
    EXPECT_TRUE(std::isfinite(saved.value));
}

// A readable number is moved into the coins, even when it has spaces round it or more digits than
// a 64-bit integer can hold. A negative one counts as zero and is removed as well. Text that is
// not a number adds nothing and stays under its old key.
TEST_F(PlayerTest, LegacyBalanceIsCarriedIntoTheCoinsAndRemoved) {
    struct Case {
        const char* legacy;
        BigNumber expected;
        bool removed;
    } cases[] = {
        {"1234567", BigNumber(1.234567, 6), true},
        {" 42 ", BigNumber(42.0), true},
        {"123456789012345678901234", BigNumber(123.456789012345, 21), true},
        {"-5", BigNumber(), true},
        {"12a", BigNumber(), false},
    };
    for (const Case& c : cases) {
        // Without this the coins carried over by the case before would be added to this one's.
        data->DeleteKey(Player::COINS);
        data->SetString(Player::LEGACY_COIN, c.legacy);
        Player* p = MakePlayer();
        EXPECT_NEAR(p->Coins().value, c.expected.value, 1e-9) << c.legacy;
        EXPECT_EQ(p->Coins().exponent, c.expected.exponent) << c.legacy;
        EXPECT_EQ(!Has(Player::LEGACY_COIN), c.removed) << c.legacy;
        // Carried at once: the old key is gone before any save signal.
        if (c.removed) {
            EXPECT_TRUE(Has(Player::COINS)) << c.legacy;
        }
        // The unreadable case leaves its key behind, so it is cleared by hand.
        data->DeleteKey(Player::LEGACY_COIN);
    }
    // Both kept: nothing is lost.
    data->SetString(Player::COINS, R"({"value":1.0,"exponent":3})");
    // The old balance is added to the coins and does not replace them: 1000 + 500 = 1500.
    data->SetString(Player::LEGACY_COIN, "500");
    EXPECT_EQ(MakePlayer()->Coins(), BigNumber(1.5, 3));
}

TEST_F(PlayerTest, FirstStartGrantsEightRewardsLaterStartsReadTheSavedCount) {
    Player* p = MakePlayer();
    scene.Step();
    EXPECT_TRUE(data->GetBool(Player::FIRST_START));
    EXPECT_EQ(StoredInt("RewardNb"), 8);
    EXPECT_EQ(p->rewardsNb, 8);

    // The first start is already marked in the store, so the next player must take this 11 and not
    // grant 8 again.
    data->SetInt(Player::REWARD_NB, 11);
    p = MakePlayer();
    scene.Step();
    EXPECT_EQ(p->rewardsNb, 11);
}

TEST_F(PlayerTest, TeamIsSavedByNameRebuiltInItsSlotsAndReloaded) {
    Player* p = MakePlayer();
    scene.Step();
    p->AddTeamMember(engine::TemplateRef{"Characters/TeamArcher"}, false);
    // The ally object is not there at once: the slots are rebuilt after a short delay, which this
    // wait covers.
    scene.StepSeconds(0.15f);
    // Only the last part of the template path is saved. Loading puts the Characters folder back in
    // front of it, as the path checked after the restart shows.
    EXPECT_EQ(Stored("TeamMember0"), "TeamArcher");
    ASSERT_EQ(slots[0]->childCount(), 1u);
    EXPECT_EQ(slots[0]->child(0)->name(), "TeamArcher(Clone)");

    // One ally place: the new ally replaces the old one.
    p->AddTeamMember(engine::TemplateRef{"Characters/TeamBrute"}, false);
    scene.StepSeconds(0.15f);
    EXPECT_EQ(Stored("TeamMember0"), "TeamBrute");
    // A count of one also proves that the old ally's object has gone, not just that the new one
    // arrived.
    ASSERT_EQ(slots[0]->childCount(), 1u);
    EXPECT_EQ(slots[0]->child(0)->name(), "TeamBrute(Clone)");
    EXPECT_EQ(slots[1]->childCount(), 0u);

    p = MakePlayer();
    scene.Step();
    ASSERT_FALSE(p->team.empty());
    EXPECT_EQ(p->team[0].path, "Characters/TeamBrute");
    scene.StepSeconds(0.15f);
    ASSERT_EQ(slots[0]->childCount(), 1u);
    EXPECT_EQ(slots[0]->child(0)->name(), "TeamBrute(Clone)");
}

TEST_F(PlayerTest, AChoiceIntoAnEmptyPlaceKeepsOneEntryPerPlace) {
    data->SetString("TeamMember0", "TeamArcher");
    Player* p = MakePlayer(2);
    scene.StepSeconds(0.15f);
    // Leaves an empty entry at the end, as in a team with a free place. The new ally must use up
    // that entry: [Archer, empty] becomes [Brute, Archer], not three entries.
    p->team.resize(2);  // [Archer, empty]
    p->AddTeamMember(engine::TemplateRef{"Characters/TeamBrute"}, false);
    ASSERT_EQ(p->team.size(), 2u);
    EXPECT_EQ(p->team[0].path, "Characters/TeamBrute");
    EXPECT_EQ(p->team[1].path, "Characters/TeamArcher");
    p->AddTeamMember(engine::TemplateRef{"Characters/TeamArcher"}, false);
    EXPECT_EQ(p->team.size(), 2u);  // the oldest leaves the full team
}

TEST_F(PlayerTest, ReloadingKeepsTheTeamsOrderAndStopsAtAShortName) {
    data->SetString("TeamMember0", "TeamBrute");
    data->SetString("TeamMember1", "TeamArcher");
    Player* p = MakePlayer(2);
    scene.StepSeconds(0.15f);
    ASSERT_EQ(p->team.size(), 2u);
    EXPECT_EQ(p->team[0].path, "Characters/TeamBrute");  // newest first, as saved
    EXPECT_EQ(p->team[1].path, "Characters/TeamArcher");
    // Loading must not turn the order round. Putting each saved name at the front in turn would
    // give Archer, Brute and swap the allies at every restart.
    EXPECT_EQ(Stored("TeamMember0"), "TeamBrute");
    EXPECT_EQ(slots[1]->child(0)->name(), "TeamArcher(Clone)");

    // Two letters are too short for a name, so reading stops at the first place and the archer set
    // for the second is not loaded either.
    data->SetString("TeamMember0", "ab");
    p = MakePlayer(2);
    scene.Step();
    EXPECT_TRUE(p->team.empty());
}

TEST_F(PlayerTest, CombatNumbersFromUpgradeLevelsStatsAndBoosts) {
    Player* p = MakePlayer();
    engine::GameObject* heroObject = scene.world->CreateObject("Hero");
    Character* hero = heroObject->AddComponent<Character>();
    p->character = hero;
    // Uses the stats manager already on the hero's object if there is one, so that the modifiers
    // below do not land on a second one.
    auto* stats = heroObject->GetComponent<StatsManager>();
    if (!stats) stats = heroObject->AddComponent<StatsManager>();

    // Rows never saved count as the level every row starts at.
    p->SetStats();
    // At level 1 the damage is 2 + 0.5 and the critical chance 0.01 + 0.03. The level 0 checks
    // below show the same formulas with only their base left.
    EXPECT_FLOAT_EQ(p->damages, 2.5f);
    EXPECT_FLOAT_EQ(p->lifePoints, 1);
    EXPECT_FLOAT_EQ(p->regen, 0.05f);
    EXPECT_FLOAT_EQ(p->attackSpeed, 0.005f);
    EXPECT_FLOAT_EQ(p->criticalChances, 0.04f);
    EXPECT_FLOAT_EQ(p->criticalBonus, 0.125f);

    for (const char* row : {"Damage", "Life", "Regen", "AttackSpeed", "Critical", "SuperCritical",
                            "HyperCritical", "CriticalDamage"})
        data->SetInt(std::string(row) + "Level", 0);
    p->SetStats();
    EXPECT_FLOAT_EQ(p->damages, 2);
    EXPECT_FLOAT_EQ(p->lifePoints, 0);
    EXPECT_FLOAT_EQ(p->regen, 0);
    EXPECT_FLOAT_EQ(p->attackSpeed, 0);
    EXPECT_FLOAT_EQ(p->criticalChances, 0.01f);
    EXPECT_FLOAT_EQ(p->superCriticalChances, 0.01f);
    EXPECT_FLOAT_EQ(p->hyperCriticalChances, 0.01f);
    EXPECT_FLOAT_EQ(p->criticalBonus, 0);

    data->SetInt("DamageLevel", 10);
    data->SetInt("LifeLevel", 4);
    data->SetInt("SuperCriticalLevel", 2);
    data->SetInt("CriticalDamageLevel", 4);
    stats->AddModifier(
        Modifier{0.5f, ModifierType::Multiply, StatType::AttackDamageMultiplier, SlotType::Skin});
    stats->AddModifier(Modifier{2, ModifierType::Add, StatType::GlobalCritBase, SlotType::Skin});
    stats->AddModifier(Modifier{1, ModifierType::Multiply, StatType::LifeMultiplier, SlotType::Skin});
    // These bonuses are percentages of the upgraded value. Damage at level 10 is 2 + 10 * 0.5 = 7,
    // plus 100% makes 14, times 1 + 0.5 from the modifier makes 21. Life is 4, plus 50% makes 6,
    // times 1 + 1 makes 12.
    p->bonusDMG.setValue(100);
    p->bonusHP.setValue(50);
    p->SetStats();
    EXPECT_FLOAT_EQ(p->damages, 1.5f * (7 + 7));
    EXPECT_FLOAT_EQ(p->lifePoints, 2 * (4 + 2));
    // The modifier's 2 is added to the base chance: 0.01 + 2 for the critical row at level 0, and
    // 2 * 0.03 more for the super critical row at level 2.
    EXPECT_FLOAT_EQ(p->criticalChances, 2.01f);
    EXPECT_FLOAT_EQ(p->superCriticalChances, 2.01f + 0.06f);
    EXPECT_FLOAT_EQ(p->criticalBonus, 0.5f);
}

TEST_F(PlayerTest, TheHudShowsTheWalletOffersGemsAndNamesTheUpgradeRows) {
    engine::World& w = *scene.world;
    auto* game = w.CreateObject("Game")->AddComponent<Game>();
    auto* hud = w.CreateObject("MenuGame")->AddComponent<MenuGame>();
    game->menuGame = hud;
    engine::GameObject* tCoins = w.CreateObject("tCoins", hud->gameObject());
    hud->tCoins = tCoins->AddComponent<engine::Text>();
    engine::GameObject* popupObject = w.CreateObject("noGemPopup", hud->gameObject());
    auto* popup = popupObject->AddComponent<NoGemPopup>();
    popup->text = w.CreateObject("text", popupObject)->AddComponent<engine::Text>();
    // Hidden first, so that finding it active later proves the refused purchase opened it.
    popupObject->SetActive(false);
    hud->noGemPopup = popup;
    auto* row = w.CreateObject("Power", hud->gameObject())->AddComponent<UpStats>();
    row->title = "Power";
    hud->upStats = {row};

    Player* p = MakePlayer();
    p->AddCoins(BigNumber(2500.0));
    EXPECT_EQ(hud->tCoins->text(), "2.5K");

    p->AddGems(3);
    // Asking is not free of effects: a refusal opens the popup with the shortfall, here 5 - 3 = 2.
    EXPECT_FALSE(p->CanBuyWithGems(5));
    EXPECT_TRUE(popupObject->activeSelf());
    EXPECT_EQ(popup->text->text(), "You need 2 more gems!");

    // With rows on the HUD, their titles name the saved levels; past the last row there is none.
    data->SetInt("PowerLevel", 6);
    // The HUD's row wins over the player's own list, which has "Damage" in this place. The HUD has
    // a single row, so the life row has no title and its level reads 0.
    EXPECT_EQ(p->UpgradeTitle(Player::kDamageRow), "Power");
    EXPECT_EQ(p->UpgradeLevel(Player::kDamageRow), 6);
    EXPECT_EQ(p->UpgradeLevel(Player::kLifeRow), 0);
    p->SetStats();
    EXPECT_FLOAT_EQ(p->damages, 2 + 0.5f * 6);
}

}  // namespace
