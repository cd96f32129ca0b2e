/*
 * Checks how the board is laid out, saved and restored, and which pieces its neighbour and
 * candidate queries return. The save tests write a board or raw text to the store, then Restart
 * builds a new world on that same store. Restart also destroys the old pieces and rebinds grid and
 * data, so pieces are looked up again by cell afterwards.
 */
#include "game/merge/MergeGrid.h"

#include "engine/core/RecordJson.h"
#include "game/merge/MergeFixture.h"

#include <algorithm>

namespace mergetest {
namespace {

class MergeGridTest : public MergeFixture {};

TEST_F(MergeGridTest, StartLayoutPutsEveryKindInItsCellWithItsStatus) {
    // Three pieces in row 0, five in row 1 and two in row 2.
    EXPECT_EQ(grid->items().size(), 10u);
    EXPECT_EQ(guidAt(0), "a1");
    EXPECT_EQ(at(0)->status(), Status::InBox);
    EXPECT_EQ(at(6)->status(), Status::Locked);
    EXPECT_EQ(at(8)->status(), Status::Mergable);
    EXPECT_EQ(guidAt(11), "gen");
    EXPECT_EQ(guidAt(1), "-");
    EXPECT_TRUE(cell(1)->empty());
    EXPECT_FALSE(cell(8)->empty());
    // A locked item's cell wears the locked colour; a free generator's the generator colour.
    EXPECT_EQ(cell(6)->color(), controller->colorLocked);
    EXPECT_EQ(cell(11)->color(), controller->colorGenerator);
}

TEST_F(MergeGridTest, BoardComesBackAsLeftAfterARestartWithoutItsBubbles) {
    Drag(8, 1);  // a move
    const Vornik::ItemSettings* a2 = Vornik::VnBehaviour::RESOURCESMANAGER->GetItemSettings("a2");
    // The eleventh piece on the board; the count of ten after the restart shows that only the
    // bubble was dropped.
    grid->GenerateItemAtSlot(cell(17), *a2, Status::InBubble, "");
    Restart();
    EXPECT_EQ(guidAt(1), "a1");
    EXPECT_EQ(guidAt(8), "-");
    EXPECT_EQ(guidAt(17), "-");
    EXPECT_TRUE(cell(17)->empty());
    EXPECT_EQ(at(6)->status(), Status::Locked);
    EXPECT_EQ(grid->items().size(), 10u);
}

TEST_F(MergeGridTest, SaveRightAfterAMergeDoesNotWriteTheMergedAwayPiece) {
    Drag(8, 9);
    const std::string text = Saved();
    Vornik::MergeGrid::SavedBoard board;
    ASSERT_TRUE(engine::RecordJson::FromJson(text, board));
    // Two a1 became one a2, so ten pieces are now nine. The start layout has a2 only as chest
    // content, so the single a2 counted below is the merged one.
    EXPECT_EQ(board.Items.size(), 9u);
    EXPECT_EQ(
        std::count_if(board.Items.begin(), board.Items.end(), [](auto& s) { return s.item.guid == "a2"; }),
        1);
}

TEST_F(MergeGridTest, AnUnreadableSaveIsKeptAsideAndTheStartLayoutIsUsed) {
    data->SetString(grid->SaveKey(), "{\"Items\":[{\"item\":");
    const int64_t mark = engine::Log::LastIndex();
    // Quitting with a save would write the live board over the broken text before it could be
    // loaded.
    Restart(0, false);
    EXPECT_GE(ErrorsSince(mark), 1);
    EXPECT_EQ(data->GetString(grid->SaveKey() + Vornik::MergeGrid::DAMAGED_SUFFIX), "{\"Items\":[{\"item\":");
    EXPECT_EQ(grid->items().size(), 10u);
}

TEST_F(MergeGridTest, BadRecordsAreLeftOutOneByOneAndTheSaveIsKeptAside) {
    // Only the first record is good. The others have an unknown kind, a cell beyond the 18 of the
    // board, cell 3 again after the first record took it, and a status that is refused.
    const std::string text =
        "{\"Items\":["
        "{\"item\":{\"guid\":\"a2\",\"status\":1,\"actionSave\":\"\"},\"index\":3},"
        "{\"item\":{\"guid\":\"gone\",\"status\":1,\"actionSave\":\"\"},\"index\":4},"
        "{\"item\":{\"guid\":\"a1\",\"status\":1,\"actionSave\":\"\"},\"index\":99},"
        "{\"item\":{\"guid\":\"a1\",\"status\":1,\"actionSave\":\"\"},\"index\":3},"
        "{\"item\":{\"guid\":\"a1\",\"status\":7,\"actionSave\":\"\"},\"index\":5}]}";
    data->SetString(grid->SaveKey(), text);
    const int64_t mark = engine::Log::LastIndex();
    Restart(0, false);
    EXPECT_GE(ErrorsSince(mark), 4);
    // One piece, not ten: a save that can be read is used for what is good in it, without falling
    // back to the start layout.
    EXPECT_EQ(grid->items().size(), 1u);
    EXPECT_EQ(guidAt(3), "a2");
    EXPECT_EQ(data->GetString(grid->SaveKey() + Vornik::MergeGrid::DAMAGED_SUFFIX), text);
}

TEST_F(MergeGridTest, NeighboursAreTheBoxedItemsBesideAboveAndBelowWithinTheRow) {
    // Cell 6 starts row 1: cell 5 ends row 0 and is not beside it.
    std::vector<int> found;
    for (Vornik::Item* i : grid->GetItemArround(at(6))) found.push_back(i->slot()->Index());
    std::sort(found.begin(), found.end());
    // These are 6 - 6 and 6 + 6; cell 7 on the right is empty.
    EXPECT_EQ(found, (std::vector<int>{0, 12}));
    // Cell 11 ends row 1: its boxed neighbour above is 5; 12 (next row's first) is not.
    found.clear();
    for (Vornik::Item* i : grid->GetItemArround(at(11))) found.push_back(i->slot()->Index());
    // The box in 5 holds a b1 beside a generator, so the kinds need not match. Cell 10 is left out
    // because its piece is free.
    EXPECT_EQ(found, (std::vector<int>{5}));
}

TEST_F(MergeGridTest, CandidatesAreFreeOrLockedPiecesOfAMatchingKindOnly) {
    std::vector<int> found;
    for (Vornik::Item* i : grid->GetAllMergableItems(at(8))) found.push_back(i->slot()->Index());
    std::sort(found.begin(), found.end());
    // a1 in 0 and 12 are boxed; 6 is locked, 8 is the item itself, 9 free.
    EXPECT_EQ(found, (std::vector<int>{6, 8, 9}));
    // Without a rule, not even the piece itself is returned, unlike a1 above.
    EXPECT_TRUE(grid->GetAllMergableItems(at(10)).empty());  // b1 has no rules
}

TEST_F(MergeGridTest, TheTutorialHandGoesForGoodAfterFourAndAHalfSecondsOpen) {
    engine::GameObject* panel = grid->gameObject();
    scene.StepSeconds(3);
    panel->SetActive(false);
    panel->SetActive(true);
    scene.StepSeconds(3);
    // Six seconds open in all, but only three since the panel was reopened: closing it starts the
    // count again. Two more make five, past the four and a half.
    EXPECT_FALSE(data->GetBool(Vornik::MergeGrid::TUTO_MERGE_END));
    scene.StepSeconds(2);
    EXPECT_TRUE(data->GetBool(Vornik::MergeGrid::TUTO_MERGE_END));
    EXPECT_FALSE(grid->tutoFinger);
}

}  // namespace
}  // namespace mergetest
