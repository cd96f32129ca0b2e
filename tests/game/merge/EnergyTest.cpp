/*
 * Follows the energy pool as points are spent, regained with time and bought with gems. A test
 * sets the amount, lets time pass by scene steps, by a restart or by moving the clock, then reads
 * the pool and the view that shows it. The timer counts down to the next point, while the saved
 * time runs until the pool is full.
 */
#include "game/merge/Energy.h"

#include "engine/ui/Text.h"
#include "game/merge/EnergyObserver.h"
#include "game/merge/EnergyPopup.h"
#include "game/merge/MergeFixture.h"

namespace mergetest {
namespace {

class EnergyTest : public MergeFixture {
protected:
    Vornik::EnergyObserver* view() const { return controller->energyObserver.Get(); }
};

TEST_F(EnergyTest, ThePoolRegainsItsPointsWhileTheGameIsClosed) {
    struct Case {
        double away;
        int amount;
        float timer;
    };
    // 40 points with 30 s to the next: 30 + 120 × 59 = 7110 s to full. After 300 s the first point
    // came at 30 s, the next at 150 and 270: 43 points, 90 s to the next.
    for (const Case c : {Case{300, 43, 90}, Case{7110, 100, 0}, Case{0, 40, 30}, Case{-3600, 40, 30}}) {
        // Without this, a part-run timer from the previous case could carry over, and the 120 − 90
        // = 30 s expected below would not hold.
        data->DeleteKey(Vornik::Energy::ENERGY);
        Restart(0, false);
        energy->setAmount(40);
        scene.StepSeconds(90);
        ASSERT_NEAR(energy->timer(), 30, 1.0f);
        EXPECT_NEAR(energy->Save().time, 7110, 1.0f);
        Restart(c.away);
        EXPECT_EQ(energy->amount(), c.amount) << c.away;
        EXPECT_NEAR(energy->timer(), c.timer, 1.0f) << c.away;
    }
}

// The records have both fields out of range, an amount above the maximum, and text in place of a
// number. Time to full can be at most 100 points × 120 s = 12000 s.
TEST_F(EnergyTest, ASavedPoolOutsideItsBoundsIsBroughtBackIntoThem) {
    for (const char* text :
         {"{\"amount\":-20,\"time\":1e30}", "{\"amount\":250,\"time\":5}", "{\"amount\":\"x\"}"}) {
        data->SetString(Vornik::Energy::ENERGY, text);
        Restart(60, false);
        EXPECT_GE(energy->amount(), 0) << text;
        EXPECT_LE(energy->amount(), Vornik::Energy::MAX_ENERGY) << text;
        EXPECT_LE(energy->Save().time, Vornik::Energy::TIMER_REGEN * Vornik::Energy::MAX_ENERGY) << text;
    }
}

TEST_F(EnergyTest, SpendingStartsTheTimerAndTheViewShowsIt) {
    EXPECT_EQ(view()->tAmount->text(), "100");
    EXPECT_EQ(view()->tTimer->text(), "full");
    EXPECT_FALSE(view()->bAdd->gameObject()->activeSelf());
    energy->setAmount(99);
    EXPECT_FLOAT_EQ(energy->timer(), Vornik::Energy::TIMER_REGEN);
    // 120 − 25 = 95 s, shown as 01:35. The 96 s stepped later end one second past zero, so the
    // point has come.
    scene.StepSeconds(25);
    EXPECT_EQ(view()->tAmount->text(), "99");
    EXPECT_EQ(view()->tTimer->text(), "01:35");
    EXPECT_TRUE(view()->bAdd->gameObject()->activeSelf());
    scene.StepSeconds(96);
    EXPECT_EQ(energy->amount(), 100);
    EXPECT_EQ(view()->tTimer->text(), "full");
    energy->setAmount(-5);
    EXPECT_EQ(energy->amount(), 0);
}

TEST_F(EnergyTest, GemsFillThePoolUpToItsMaximumOnly) {
    Vornik::Player* p = Vornik::VnBehaviour::PLAYER.Get();
    auto* popup = view()->energyRefillPopup->GetComponent<Vornik::EnergyPopup>();
    // A refill costs 1000 gems, so 1500 pay for one and the 500 left cannot buy a second.
    p->AddGems(1500);
    energy->setAmount(70);
    view()->PopupRefillEnergy();
    popup->Buy();
    EXPECT_EQ(energy->amount(), 100);
    EXPECT_EQ(p->Gems(), 500);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    energy->setAmount(70);
    popup->Buy();  // too few gems now: nothing taken
    EXPECT_EQ(energy->amount(), 70);
    EXPECT_EQ(p->Gems(), 500);
    energy->setAmount(90);
    popup->GiveEnergy(Vornik::EnergyPopup::ENERGY_WATCH);
    EXPECT_EQ(energy->amount(), 100);
}

// 600 s at 120 s a point give 5 points. No frame is stepped after the resume, so Pause(false)
// itself has to add them.
TEST_F(EnergyTest, TimeInTheBackgroundCountsLikeTimeAway) {
    energy->setAmount(50);
    scene.world->Pause(true);
    scene.world->clock().Advance(600);
    scene.world->Pause(false);
    EXPECT_EQ(energy->amount(), 55);
}

}  // namespace
}  // namespace mergetest
