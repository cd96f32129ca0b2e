/*
 * Checks how merge rules are gathered by dragged kind, and how a piece keeps its cell, its look
 * and the board's list in step.
 */
#include "game/merge/Item.h"

#include "game/merge/MergeFixture.h"
#include "game/merge/MergeSettings.h"

namespace mergetest {
namespace {

TEST(MergeSettingsTest, RulesAreByDraggedKindAndTheLaterFamilyOfAKindWins) {
    Vornik::MergeSettings s;
    // Kind "a" has two families, so the result holds two entries, not three, and "a" must make
    // "second".
    s._mergeFamilies = {{"a", {{"a", {"first"}}}}, {"b", {{"a", {"ba"}}}}, {"a", {{"a", {"second"}}}}};
    const auto rules = s.Get();
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules.at("a").at(0).mergeAction.newItem, "second");
    EXPECT_EQ(rules.at("b").at(0).item, "a");
}

class ItemTest : public MergeFixture {};

TEST_F(ItemTest, SlotEventsOnlyForANewCellWhileStatusAlwaysReapplies) {
    Vornik::Item* i = at(8);
    int slotEvents = 0, statusEvents = 0;
    i->onSlotChanged().AddListener([&](Vornik::Slot*) { ++slotEvents; });
    i->onStatusChanged().AddListener([&](Status) { ++statusEvents; });
    i->setSlot(cell(8));
    EXPECT_EQ(slotEvents, 0);
    // Blue is a marker: it survives only if the status change fails to repaint the cell.
    cell(8)->SetColor({0, 0, 1, 1});
    i->setStatus(Status::Mergable);
    EXPECT_EQ(statusEvents, 1);
    EXPECT_NE(cell(8)->color(), (engine::Rgba{0, 0, 1, 1}));  // the look was applied again
}

TEST_F(ItemTest, DestroyingAPieceFreesItsCellAndTakesItOffTheBoard) {
    const size_t before = grid->items().size();
    cell(6)->SetColor({0, 0, 1, 1});
    grid->DestroyItem(at(6));
    EXPECT_TRUE(cell(6)->empty());
    EXPECT_EQ(cell(6)->color(), cell(7)->color());
    EXPECT_EQ(grid->items().size(), before - 1);
    // The count already fell at once, and the frame after must not take the same piece off twice.
    scene.Step();
    EXPECT_EQ(grid->items().size(), before - 1);
}

}  // namespace
}  // namespace mergetest
