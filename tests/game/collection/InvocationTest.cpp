/*
 * Checks the summon button from the tier draw to the prizes on screen. One plain test covers the
 * static tier functions; the others build the menu scene and step it by hand, so what they count
 * depends on how much scene time has passed. Each fixture's SetUp runs its base's first: the menu
 * scene and a button, then a 30-prize button with 500 gems, then a reveal hooked to the HUD. Tests
 * narrow the common reward pool to make draws predictable. Payment is expected inside Buy, while
 * the prizes come out over the following frames.
 */
#include "game/collection/Invocation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/collection/ItemReward.h"
#include "game/collection/SummonReveal.h"
#include "game/collection/UI_TextRarityTier.h"
#include "game/meta/Mission.h"
#include "tests/game/flow/MenusFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace Vornik;

namespace {

// The menu scene, whose pools are one template per tier above Normal (Medium, Rare, Legendary,
// Nightmare) and four Normal ones, and a summon button made beside the HUD.
class InvocationTest : public flowtest::MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        Begin();
        summon = scene.world->CreateObject("Summon")->AddComponent<Invocation>();
        // This step starts the button with its default batch of 5. A test that sets rewardsNb
        // later changes the next batch only, not the base size the button returns to.
        scene.Step();
    }
    // Rewards of the batch now under the HUD's reward position, by template name.
    std::map<std::string, int> Batch() {
        std::map<std::string, int> names;
        // The test HUD has no reward position: a reward starts under the button, then moves to the HUD.
        for (engine::GameObject* root : {scene.world->Find("Canvas"), summon->gameObject()})
            for (ItemReward* r : root->GetComponentsInChildren<ItemReward>())
                ++names[engine::Templates::CleanName(r->gameObject()->name())];
        // Instances carry a "(Clone)" suffix; the cleaned name lets copies of one template share a
        // key.
        return names;
    }
    // Counts reward objects that still exist, so it falls back to 0 once the flights have landed.
    int Total() {
        int n = 0;
        for (auto& [name, count] : Batch()) n += count;
        return n;
    }

    Invocation* summon = nullptr;
};

TEST(InvocationTiers, DrawThresholdsAndUnlockLevels) {
    using R = RarityTier;
    struct Case {
        int r, level;
        R tier;
    };
    // The cases sit on the borders. A draw whose tier is still locked falls to the tier below: 600
    // is Normal at level 9 and Rare at 10, 998 is Legendary at 2499 and Nightmare at 2500.
    for (Case c :
         {Case{599, 2500, R::Normal}, Case{600, 9, R::Normal}, Case{600, 10, R::Rare}, Case{999, 10, R::Rare},
          Case{850, 500, R::Epic}, Case{950, 999, R::Epic}, Case{997, 2500, R::Legendary},
          Case{998, 2499, R::Legendary}, Case{998, 2500, R::Nightmare}})
        EXPECT_EQ(Invocation::TierOfDraw(c.r, c.level), c.tier) << c.r << " at level " << c.level;
    EXPECT_EQ(Invocation::GetTierUnlockLevel(R::NONE), -1);
    EXPECT_EQ(Invocation::GetTierUnlockLevel(R::Epic), 500);
    EXPECT_EQ(Invocation::NextRarityTierToUnlock(9), R::Rare);
    // At 2500 the last tier is already open, so there is no next one.
    EXPECT_EQ(Invocation::NextRarityTierToUnlock(2500), R::NONE);
}

TEST_F(InvocationTest, SeededDrawsFollowTheTierOdds) {
    // Level 2500 opens every tier, so no draw falls back and the shares show the bare thresholds.
    data->SetInt(DataManager::LEVEL, 2500);
    std::map<std::string, int> pools;
    constexpr int kDraws = 40000;
    for (int i = 0; i < kDraws; ++i) {
        std::string path = summon->RandomReward().path;
        // The Normal tier has several templates, so they are folded into one key. Template names
        // don't match tier names: "Medium" is the Rare tier's and "Rare" is the Epic tier's.
        if (path != "Flow/Rewards/Medium" && path != "Flow/Rewards/Rare" &&
            path != "Flow/Rewards/Legendary" && path != "Flow/Rewards/Nightmare")
            path = "Normal";
        ++pools[path];
    }
    const auto share = [&](const char* pool) { return static_cast<double>(pools[pool]) / kDraws; };
    // The shares follow from draws out of 1000: below 600 Normal, 600 to 849 is 250, 850 to 949 is
    // 100, 950 to 997 is 48, and 998 and 999 are the last 2. With 40000 draws each tolerance is
    // about four standard deviations or more.
    EXPECT_NEAR(share("Normal"), 0.60, 0.01);
    EXPECT_NEAR(share("Flow/Rewards/Medium"), 0.25, 0.01);
    EXPECT_NEAR(share("Flow/Rewards/Rare"), 0.10, 0.006);
    EXPECT_NEAR(share("Flow/Rewards/Legendary"), 0.048, 0.005);
    EXPECT_NEAR(share("Flow/Rewards/Nightmare"), 0.002, 0.0012);

    // One level before the Rare tier opens, its template must not come up at all.
    data->SetInt(DataManager::LEVEL, 9);
    for (int i = 0; i < 2000; ++i) EXPECT_NE(summon->RandomReward().path, "Flow/Rewards/Medium");
}

TEST_F(InvocationTest, AGemSummonPaysThenReleasesItsBatchOneRewardAtATime) {
    summon->gemPrice = 10;
    summon->Buy();  // no gems: nothing
    scene.StepSeconds(0.5f);
    EXPECT_EQ(Total(), 0);

    VnBehaviour::PLAYER.Get()->AddGems(15);
    summon->Buy();
    // The price and any gem prizes of the batch are stored at once; the flights add nothing.
    const int gems = data->GetInt(Player::GEMS);
    // 15 gems less the price of 10 leaves 5; a gem prize in the batch can only raise that.
    EXPECT_GE(gems, 5);
    EXPECT_EQ(VnBehaviour::PLAYER.Get()->Gems(), gems);
    // The first reward comes out inside Buy, before any frame; the others follow 0.05 s apart.
    EXPECT_EQ(Total(), 1);
    scene.Step(3);  // 0.05 s
    EXPECT_EQ(Total(), 2);
    scene.StepSeconds(0.5f);
    EXPECT_EQ(Total(), 5);
    EXPECT_EQ(summon->rewardsNb, 5);  // restored for the next summon
    // A summoned reward is already marked paid while it flies, which is why landing must not
    // change the gems below.
    for (ItemReward* r : scene.world->Find("Canvas")->GetComponentsInChildren<ItemReward>())
        EXPECT_TRUE(r->summoned && r->paid());
    scene.StepSeconds(3.5f);  // every flight has landed
    EXPECT_EQ(Total(), 0);
    EXPECT_EQ(data->GetInt(Player::GEMS), gems);
}

TEST_F(InvocationTest, AWeaponOnlyButtonGivesOnlyWeaponsThePlayerCanUse) {
    // Only FirstWeapon passes: LateWeapon is a weapon the player cannot use yet, and the other
    // three are not weapons.
    resources->itemRewardsCommun = {
        engine::TemplateRef{"Flow/Rewards/FirstWeapon"}, engine::TemplateRef{"Flow/Rewards/LateWeapon"},
        engine::TemplateRef{"Flow/Rewards/Coins"}, engine::TemplateRef{"Flow/Rewards/FirstAlly"},
        engine::TemplateRef{"Flow/Rewards/Gems"}};
    summon->weaponOnly = true;
    summon->rewardsNb = 20;
    summon->Rewards();
    // Long enough for 20 rewards at 0.05 s each, and short enough that the first has not landed
    // and left the count.
    scene.StepSeconds(1.5f);
    const std::map<std::string, int> batch = Batch();
    EXPECT_EQ(batch.size(), 1u);
    EXPECT_EQ(batch.count("FirstWeapon") ? batch.at("FirstWeapon") : 0, 20);
}

TEST_F(InvocationTest, FiltersNoPoolCanSatisfyEndTheBatchWithAnError) {
    resources->itemRewardsCommun = {engine::TemplateRef{"Flow/Rewards/Coins"}};
    summon->gemOnly = true;
    // Marks the log position, so that only errors logged by this batch are counted.
    const int64_t since = engine::Log::LastIndex();
    summon->Rewards();  // returns: the draw is bounded
    scene.StepSeconds(0.5f);
    EXPECT_EQ(Total(), 0);
    // One error for the whole batch, not one per prize: the first failed draw ends it. The batch
    // size must be restored on this path too.
    EXPECT_EQ(ErrorsSince(since), 1);
    EXPECT_EQ(summon->rewardsNb, summon->rewardNbBase());
}

TEST_F(InvocationTest, AThirtyWeaponBatchFulfilsTheBuy30Mission) {
    Mission* m = hud->currentMission();
    ASSERT_NE(m, nullptr);
    m->buy30weapons = true;
    summon->weaponOnly = true;
    summon->rewardsNb = Invocation::kBuy30;
    resources->itemRewardsCommun = {engine::TemplateRef{"Flow/Rewards/FirstWeapon"}};
    summon->Rewards();
    // Read without stepping the scene: the mission flag is set within Rewards, not when the
    // weapons land. An all-weapon batch must leave the survivors flag alone.
    EXPECT_TRUE(game->buy30weapons);
    EXPECT_FALSE(game->buy30survivors);
}

TEST_F(InvocationTest, TheTierTextNamesTheNextTierAndAWinBeforeItsLevelShowsItsPopup) {
    engine::GameObject* o = scene.world->CreateObject("Tier");
    o->AddComponent<engine::Text>();
    UI_TextRarityTier* tier = o->AddComponent<UI_TextRarityTier>();
    // Gives the #4DA3FF expected below: 0.3 × 255 rounds to 77 (4D), 0.64 × 255 to 163 (A3), and 1
    // is FF.
    tier->_colorRareTier = engine::Rgba{0.3f, 0.64f, 1, 1};
    tier->_popupTierRareUnlocked = engine::TemplateRef{"Flow/Rewards/Nothing"};
    data->SetInt(DataManager::LEVEL, 5);
    tier->UpdateText();
    EXPECT_EQ(tier->text.Get()->text(),
              "Unlock <#4DA3FF>Rare</color> tier by reaching level <color=yellow>10</color>");
    data->SetInt(DataManager::LEVEL, 2500);
    tier->UpdateText();
    EXPECT_EQ(tier->text.Get()->text(), "");

    data->SetInt(DataManager::LEVEL, 8);
    EXPECT_EQ(tier->ShowPopUp(RarityTier::Epic), nullptr);  // no template for it
    tier->TryShowPopUp();
    EXPECT_EQ(hud->gameObject()->parent()->FindDeep("Nothing(Clone)"), nullptr);  // 9 is not a tier's level
    // The popup looks at the level after the one just won: a win at 9 leads to 10, where Rare
    // opens, while a win at 8 led only to 9.
    data->SetInt(DataManager::LEVEL, 9);
    game->EnableLoop(true);  // a loop-mode win replays level 9: nothing has opened
    tier->TryShowPopUp();
    EXPECT_EQ(hud->gameObject()->parent()->FindDeep("Nothing(Clone)"), nullptr);
    game->EnableLoop(false);
    tier->TryShowPopUp();
    EXPECT_NE(hud->gameObject()->parent()->FindDeep("Nothing(Clone)"), nullptr);
}

// A ×30 coin summon for 50 gems, made as the scene would make it (the batch size read at start).
class BigSummonTest : public InvocationTest {
protected:
    void SetUp() override {
        InvocationTest::SetUp();
        resources->itemRewardsCommun = {engine::TemplateRef{"Flow/Rewards/Coins"}};
        // Below level 10 every draw is Normal, so each prize is Coins. The level also multiplies
        // the coins, which gives the 600 checked later.
        data->SetInt(DataManager::LEVEL, 4);
        big = scene.world->CreateObject("Summon30")->AddComponent<Invocation>();
        // Set before the step, unlike the smaller button's fields, because the base batch size is
        // read at start and must be 30.
        big->rewardsNb = 30;
        big->gemPrice = 50;
        scene.Step();
        VnBehaviour::PLAYER.Get()->AddGems(500);
    }
    Invocation* big = nullptr;
};

TEST_F(BigSummonTest, TapsWhileTheBatchComesOutPayNothingAndTheButtonIsFreeAfterIt) {
    for (int tap = 0; tap < 10; ++tap) {
        // Ten taps span about 0.17 s and the batch needs about 1.5 s, so only the first tap pays:
        // 500 - 50 = 450.
        big->Buy();
        scene.Step();
    }
    EXPECT_EQ(VnBehaviour::PLAYER.Get()->Gems(), 450);
    EXPECT_TRUE(big->IsSummoning());
    scene.StepSeconds(1.6f);
    EXPECT_FALSE(big->IsSummoning());
    EXPECT_EQ(big->rewardsNb, 30);
    big->Buy();
    EXPECT_EQ(VnBehaviour::PLAYER.Get()->Gems(), 400);
}

TEST_F(BigSummonTest, ThePrizesAreWrittenWithTheGemsAndNeitherASaveNorTheFlightsPayAgain) {
    big->Buy();
    // Before a single frame: 30 × 5 coins per level at level 4, in the commit of the 50 gems, so a
    // game killed while the prizes come out keeps them.
    const Player* p = VnBehaviour::PLAYER.Get();
    EXPECT_DOUBLE_EQ(p->Coins().value, 30 * 5 * 4);
    EXPECT_NE(data->GetString(Player::COINS).find("600"), std::string::npos)
        << data->GetString(Player::COINS);
    EXPECT_EQ(data->GetInt(Player::GEMS), 450);
    scene.StepSeconds(0.2f);
    // The save has to fall in the middle of the batch, with some prizes out and others still to
    // come; otherwise the test would prove nothing.
    ASSERT_TRUE(big->IsSummoning());
    // This signal makes an ordinary reward in flight pay at once, so it would pay the summoned
    // ones twice if they were not already marked paid.
    data->OnPause(true);  // the game goes to the background: the save signal
    scene.StepSeconds(3.5f);
    EXPECT_FALSE(big->IsSummoning());
    EXPECT_DOUBLE_EQ(p->Coins().value, 30 * 5 * 4);
    EXPECT_NE(data->GetString(Player::COINS).find("600"), std::string::npos);
}

}  // namespace

namespace {

// The same big summon with the HUD's reveal of its prizes.
class RevealTest : public BigSummonTest {
protected:
    void SetUp() override {
        BigSummonTest::SetUp();
        engine::GameObject* o = scene.world->CreateObject("summonReveal", hud->gameObject());
        engine::GameObject* grid = scene.world->CreateObject("grid", o);
        reveal = o->AddComponent<SummonReveal>();
        reveal->grid = grid;
        reveal->cardTemplate = engine::TemplateRef{"Collection/RevealCard"};
        // The summon reaches the reveal through the HUD; without this link Buy would run as in the
        // base fixture, with no cards.
        hud->summonReveal = reveal;
        scene.Step();
    }
    // A card counts as face up when its object is active; cards still waiting their turn are
    // inactive children of the grid.
    int FaceUp() const {
        int n = 0;
        for (size_t i = 0; i < reveal->grid->childCount(); ++i) n += reveal->grid->child(i)->activeSelf();
        return n;
    }
    SummonReveal* reveal = nullptr;
};

TEST_F(RevealTest, CardsTurnOverInTurnATapSkipsTheNextClosesAndOnlyThenCanTheNextSummonBeBought) {
    big->Buy();
    EXPECT_TRUE(reveal->gameObject()->activeSelf());
    EXPECT_TRUE(reveal->busy());
    scene.StepSeconds(0.5f);
    const int early = FaceUp();
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 30) << "cards turn over one after the other, not all at once";
    big->Buy();
    EXPECT_EQ(VnBehaviour::PLAYER.Get()->Gems(), 450) << "no second summon while the first is on screen";

    // With the 0.5 s before, this passes the 1.5 s or so that 30 prizes take, so the refusals from
    // here on come from the open reveal and not from the batch.
    scene.StepSeconds(1.6f);  // every prize has come out
    EXPECT_EQ(reveal->cardCount(), 30);
    reveal->Tap();
    EXPECT_EQ(FaceUp(), 30) << "a tap turns the rest over at once";
    EXPECT_TRUE(reveal->busy());
    // The first tap only finished the turning; the second closes the reveal and frees the button.
    reveal->Tap();
    EXPECT_FALSE(reveal->busy());
    EXPECT_FALSE(reveal->gameObject()->activeSelf());
    scene.Step(2);  // the cards go at the end of the frame
    EXPECT_EQ(reveal->grid->childCount(), 0u);
    big->Buy();
    EXPECT_EQ(VnBehaviour::PLAYER.Get()->Gems(), 400);
}

TEST_F(RevealTest, LeftAloneEveryCardComesUpAndTheCardsSitInRowsOfFive) {
    big->Buy();
    scene.StepSeconds(6);
    EXPECT_EQ(FaceUp(), 30);
    // Groups the cards by exact height, which works because cards of one row get the same y: 30
    // cards in fives make 6 rows.
    std::map<float, int> rows;
    for (size_t i = 0; i < reveal->grid->childCount(); ++i)
        if (auto* r = reveal->grid->child(i)->GetComponent<engine::RectTransform>())
            ++rows[r->anchoredPosition().y];
    ASSERT_EQ(rows.size(), 6u);
    for (auto& [y, n] : rows) EXPECT_EQ(n, 5) << y;
    EXPECT_TRUE(reveal->busy()) << "it waits for the player's tap to close";
}

}  // namespace
