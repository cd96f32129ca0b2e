/*
 * Drives the panel that shows the selected piece and offers to sell, trash or refill it. A test
 * places or taps a piece, reads which buttons are shown, and acts through the panel. Sell and
 * Trash only ask: nothing happens to the piece until OnYes, and OnNo drops the request. The
 * results are read from the player's gems and bonus, from the board and, after a restart, from
 * what was saved.
 */
#include "game/merge/ItemObserver.h"

#include "engine/ui/Text.h"
#include "game/merge/BonusStatScaler.h"
#include "game/merge/Generator.h"
#include "game/merge/MergeFixture.h"

namespace mergetest {
namespace {

class ItemObserverTest : public MergeFixture {
protected:
    Vornik::Item* Place(const char* guid, int k, Status s = Status::Mergable) {
        const Vornik::ItemSettings* kind = Vornik::VnBehaviour::RESOURCESMANAGER->GetItemSettings(guid);
        Vornik::Item* i = grid->GenerateItemAtSlot(cell(k), *kind, s, "");
        grid->PlaceV2(i, cell(k));
        scene.Step();
        return i;
    }
    // Looks at the whole hierarchy, so a button under a hidden parent counts as hidden even if it
    // is active itself.
    bool Shown(const engine::Ref<engine::Button>& b) const { return b->gameObject()->activeInHierarchy(); }
};

TEST_F(ItemObserverTest, SellingPaysThePriceOnceAndNoKeepsThePiece) {
    Vornik::Player* p = Vornik::VnBehaviour::PLAYER.Get();
    Place("a2", 1);
    Tap(1);
    EXPECT_EQ(observer->tName->text(), "A2");
    EXPECT_EQ(observer->tSell->text(), "30");
    ASSERT_TRUE(Shown(observer->bSell));
    EXPECT_FALSE(Shown(observer->bTrash));
    observer->Sell();
    observer->OnNo();
    EXPECT_EQ(guidAt(1), "a2");
    EXPECT_EQ(p->Gems(), 0);
    observer->Sell();
    observer->OnYes();
    observer->OnYes();  // a second answer pays nothing more
    EXPECT_EQ(p->Gems(), 30);
    EXPECT_EQ(guidAt(1), "-");
    EXPECT_TRUE(cell(1)->empty());
    EXPECT_FALSE(controller->selected);
    scene.Step();
    // One piece was placed and one sold, so the board is back to its starting 10.
    EXPECT_EQ(grid->items().size(), 10u);
}

// A crash right after a sale or a gem refill must neither hand the piece back to be sold again nor
// keep the gems without the refill: the board is written in the commit of the payment.
TEST_F(ItemObserverTest, ASaleAndARefillSurviveACrashWithTheirPayment) {
    Vornik::Player* p = Vornik::VnBehaviour::PLAYER.Get();
    Place("a2", 1);
    // Going to the background writes the board, which gives the later restart a known saved state
    // to fall back on.
    const auto saveSignal = [this] {
        scene.world->Pause(true);
        scene.world->Pause(false);
    };
    saveSignal();  // the piece is in the saved board
    Tap(1);
    observer->Sell();
    observer->OnYes();
    // Passing false restarts without a further save, as a crash would. Only what the sale itself
    // wrote can be found afterwards.
    Restart(0, false);
    EXPECT_EQ(guidAt(1), "-");
    EXPECT_EQ(Vornik::VnBehaviour::PLAYER->Gems(), 30);

    // The player is fetched again because the restart builds the game anew. The lambda below looks
    // its generator up on each call, so it stays usable after the next restart too.
    p = Vornik::VnBehaviour::PLAYER.Get();
    const auto charges = [this] {
        return dynamic_cast<Vornik::Generator*>(at(11)->action.get())->currentEnergy();
    };
    Tap(11);
    Tap(11);  // one charge used: the refills are offered
    // Saves the board with the charge missing. If the refill were not written with its payment,
    // the restart would bring back one charge fewer than full.
    saveSignal();
    const int full = charges() + 1;
    // Tops the 30 gems from the sale up to exactly 1500, so the refill must leave 0.
    p->AddGems(1500 - p->Gems());  // the refill's price
    observer->bRefill_Gems->Click();
    ASSERT_EQ(p->Gems(), 0);
    ASSERT_EQ(charges(), full);
    Restart(0, false);
    EXPECT_EQ(Vornik::VnBehaviour::PLAYER->Gems(), 0);
    EXPECT_EQ(charges(), full);
}

TEST_F(ItemObserverTest, ThePanelOffersWhatTheSelectedPieceAllows) {
    Place("a3", 1);  // price 0: trash, no sale
    Tap(1);
    EXPECT_FALSE(Shown(observer->bSell));
    EXPECT_TRUE(Shown(observer->bTrash));
    Tap(11);  // a full generator: no refill
    EXPECT_FALSE(Shown(observer->bSell));
    EXPECT_FALSE(Shown(observer->bRefill_Gems));
    Tap(11);  // one charge used: both refills
    EXPECT_TRUE(Shown(observer->bRefill_Gems));
    EXPECT_TRUE(Shown(observer->bRefill_Rewarded));
    Vornik::Player* p = Vornik::VnBehaviour::PLAYER.Get();
    p->AddGems(1500);
    observer->bRefill_Gems->Click();
    EXPECT_EQ(p->Gems(), 0);
    EXPECT_FALSE(Shown(observer->bRefill_Gems));
    EXPECT_TRUE(Shown(observer->bRefill_Rewarded));
    Tap(1);
    observer->Trash();
    observer->OnYes();
    EXPECT_EQ(guidAt(1), "-");
}

// A locked piece keeps its icon, tinted, while a boxed one has its icon made fully transparent.
TEST_F(ItemObserverTest, LockedAndBoxedLooks) {
    Vornik::Item* locked = at(6);
    EXPECT_TRUE(locked->ui->locked->activeSelf());
    EXPECT_EQ(locked->ui->iIcon->color.r, locked->ui->lockedColor.r);
    Vornik::Item* boxed = at(0);
    EXPECT_TRUE(boxed->ui->box->activeSelf());
    EXPECT_EQ(boxed->ui->iIcon->color.a, 0.0f);
}

TEST_F(ItemObserverTest, ABonusPieceCountsOnceWhileOnTheBoardAndMergesIntoABiggerOne) {
    Vornik::Player* p = Vornik::VnBehaviour::PLAYER.Get();
    Vornik::Item* b = Place("bonus", 1, Status::Locked);
    EXPECT_EQ(p->bonusDMG.value(), 0.0f);
    // Only an unlocked piece gives its bonus. Locking takes the 10 back, so the total goes 10, 0,
    // 10 and does not build up to 20.
    b->setStatus(Status::Mergable);
    b->setStatus(Status::Locked);
    b->setStatus(Status::Mergable);
    EXPECT_EQ(p->bonusDMG.value(), 10.0f);
    Place("bonus", 3);
    EXPECT_EQ(p->bonusDMG.value(), 20.0f);
    Drag(3, 1);
    EXPECT_EQ(guidAt(1), "bonus2");
    // Both 10s are withdrawn and the merged piece adds its own 25, where a missed withdrawal would
    // leave more.
    EXPECT_EQ(p->bonusDMG.value(), 25.0f);
    Tap(1);
    observer->Sell();
    observer->OnYes();
    scene.Step();
    EXPECT_EQ(p->bonusDMG.value(), 0.0f);
}

}  // namespace
}  // namespace mergetest
