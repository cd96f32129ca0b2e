/*
 * Covers how pieces come out of generators and chests, and the random table that picks among
 * kinds. The board tests tap the generator in cell 11 or the chest in cell 15, then compare the
 * piece count, the charges left and the shared energy pool. A produced piece costs one charge and
 * one energy point together, and a refused tap must cost neither. Restarts and pauses check that
 * recharging follows the clock and not the frames played.
 */
#include "game/merge/Generator.h"

#include "engine/core/Random.h"
#include "game/merge/Chest.h"
#include "game/merge/DropTable.h"
#include "game/merge/MergeFixture.h"

#include <map>

namespace mergetest {
namespace {

// Weights are shares of their sum: 3 of 4 gives 0.75. Percent values are rising thresholds on one
// draw, not separate chances: below 50 is "half", and from there to 80 is "more", which leaves it
// 30%. The seed is fixed, so the counts do not vary between runs.
TEST(DropTableTest, WeightsAndPercentThresholdsShareTheDraws) {
    engine::Random random;
    random.Seed(7);
    Vornik::DropTable weights;
    weights.drops = {{"heavy", 3}, {"light", 1}, {"never", 0}};
    weights.Init();
    EXPECT_EQ(weights.maxWeight(), 4.0f);
    Vornik::DropTable percent;
    percent.calcType = Vornik::DropTable::CalcType::Percent;
    percent.drops = {{"half", 50}, {"more", 80}};
    percent.Init();
    std::map<std::string, int> w, p;
    for (int i = 0; i < 20000; ++i) {
        ++w[weights.Get(random)];
        ++p[percent.Get(random)];
    }
    EXPECT_NEAR(w["heavy"] / 20000.0, 0.75, 0.02);
    EXPECT_NEAR(w["light"] / 20000.0, 0.25, 0.02);
    EXPECT_EQ(w["never"], 0);
    EXPECT_NEAR(p["half"] / 20000.0, 0.5, 0.02);
    EXPECT_NEAR(p["more"] / 20000.0, 0.3, 0.02);
    EXPECT_NEAR(p[""] / 20000.0, 0.2, 0.02);  // above the last threshold: nothing
    Vornik::DropTable empty;
    empty.Init();
    EXPECT_EQ(empty.Get(random), "");
}

class GeneratorTest : public MergeFixture {
protected:
    Vornik::Generator* gen() const { return dynamic_cast<Vornik::Generator*>(at(11)->action.get()); }
    // The first tap on a piece only selects it, and each further tap asks for a piece. The extra
    // tap is skipped when the generator is already selected, or it would use up a charge itself.
    void Produce(int taps) {
        if (controller->selected.Get() != at(11)) Tap(11);
        for (int i = 0; i < taps; ++i) Tap(11);
        scene.StepSeconds(0.6f);
    }
};

TEST_F(GeneratorTest, ChargesSpendEnergyThenTheGeneratorRecharges) {
    const size_t before = grid->items().size();
    Produce(3);
    EXPECT_EQ(grid->items().size(), before + 3);
    EXPECT_EQ(energy->amount(), Vornik::Energy::MAX_ENERGY - 3);
    EXPECT_EQ(gen()->currentEnergy(), 0);
    EXPECT_NEAR(gen()->time(), 100, 1);
    EXPECT_TRUE(observer->bRefill_Gems->gameObject()->activeSelf());
    Produce(1);  // refused: no charge left
    EXPECT_EQ(grid->items().size(), before + 3);
    EXPECT_EQ(energy->amount(), Vornik::Energy::MAX_ENERGY - 3);
    // The full recharge takes 100 s and brings back all three charges.
    scene.StepSeconds(101);
    EXPECT_EQ(gen()->currentEnergy(), 3);
    EXPECT_EQ(gen()->time(), 0);
}

TEST_F(GeneratorTest, NoEnergyOpensTheRefillPopupAndSpendsNothing) {
    energy->setAmount(0);
    const size_t before = grid->items().size();
    Produce(1);
    EXPECT_EQ(grid->items().size(), before);
    EXPECT_EQ(gen()->currentEnergy(), 3);
    EXPECT_TRUE(controller->energyObserver->energyRefillPopup->activeSelf());
}

TEST_F(GeneratorTest, AFullBoardProducesNothingAndSpendsNothing) {
    const Vornik::ItemSettings* b1 = Vornik::VnBehaviour::RESOURCESMANAGER->GetItemSettings("b1");
    // With a piece put in every empty cell, the tap has nowhere to drop its product.
    for (Vornik::Slot* s : grid->slots())
        if (s->empty()) grid->GenerateItemAtSlot(s, *b1, Status::Mergable, "");
    Produce(1);
    EXPECT_EQ(gen()->currentEnergy(), 3);
    EXPECT_EQ(energy->amount(), Vornik::Energy::MAX_ENERGY);
}

TEST_F(GeneratorTest, RechargeTimeRunsOnWhileTheGameIsClosed) {
    struct Case {
        double away;
        int charges;
        float left;
    };
    // After 30 s away 70 of the 100 s remain, and 150 s is more than enough. A clock set back by
    // 500 s counts as no time, so the wait neither shrinks nor grows.
    for (const Case c : {Case{30, 0, 70}, Case{150, 3, 0}, Case{-500, 0, 100}}) {
        Restart(0, false);
        Produce(3);
        Restart(c.away);
        EXPECT_EQ(gen()->currentEnergy(), c.charges) << c.away;
        EXPECT_NEAR(gen()->time(), c.left, 1) << c.away;
    }
}

TEST_F(GeneratorTest, TimeInTheBackgroundRechargesToo) {
    Produce(3);
    scene.world->Pause(true);
    scene.world->clock().Advance(120);
    scene.world->Pause(false);
    EXPECT_EQ(gen()->currentEnergy(), 3);
}

TEST_F(GeneratorTest, APartUsedGeneratorKeepsItsChargesAcrossARestart) {
    Produce(2);
    Restart(10);
    EXPECT_EQ(gen()->currentEnergy(), 1);
}

TEST_F(GeneratorTest, AChestLetsOutItsKindsInOrderAndGoesWithTheLast) {
    Tap(15);
    Tap(15);
    scene.StepSeconds(0.6f);
    Restart();
    auto* chest = dynamic_cast<Vornik::Chest*>(at(15)->action.get());
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest->items, (std::vector<std::string>{"a2", "a3"}));
    const size_t before = grid->items().size();
    // The restart lost the selection, so the first tap selects again and the other two let out a2
    // and a3.
    Tap(15);
    Tap(15);
    Tap(15);
    scene.StepSeconds(0.6f);
    EXPECT_EQ(guidAt(15), "-");
    EXPECT_TRUE(cell(15)->empty());
    EXPECT_EQ(grid->items().size(), before + 1);  // two out, the chest gone
    EXPECT_EQ(energy->amount(), Vornik::Energy::MAX_ENERGY);
}

}  // namespace
}  // namespace mergetest
