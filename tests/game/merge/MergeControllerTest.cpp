/*
 * Plays the merge board with injected pointer events, then checks which piece ends in which cell,
 * its status and the selection. Each test starts on a board the fixture has just built, with cells
 * counted from 0 along rows of six. Drag runs one more second after the release, so the checks
 * that follow it see the settled board.
 */
#include "game/merge/MergeController.h"

#include "engine/ui/Text.h"
#include "game/merge/ItemUI.h"
#include "game/merge/MergeFixture.h"

namespace mergetest {
namespace {

class MergeControllerTest : public MergeFixture {};

TEST_F(MergeControllerTest, DraggingTwoEqualPiecesTogetherMakesTheNextOfTheFamily) {
    Drag(8, 9);
    EXPECT_EQ(guidAt(8), "-");
    EXPECT_TRUE(cell(8)->empty());
    EXPECT_EQ(guidAt(9), "a2");
    EXPECT_EQ(at(9)->status(), Status::Mergable);
    EXPECT_EQ(at(9)->gameObject()->localScale().x, 1.0f);
    EXPECT_FALSE(controller->selected);  // a merge ends the selection
}

TEST_F(MergeControllerTest, DropsResolveToAMoveASwapOrAReturnHome) {
    struct Case {
        const char* what;
        int from, to;
        std::string atFrom, atTo;
    };
    // Cells 8 and 10 hold a free a1 and b1, 6 a locked a1 and 2 a boxed b1. A target of -1 has no
    // cell, so its atTo is not compared.
    const Case cases[] = {
        {"empty cell: a move", 8, 1, "-", "a1"},
        {"other free kind: a swap", 8, 10, "b1", "a1"},
        {"locked kind that does not match: back home", 10, 6, "b1", "a1"},
        {"boxed piece: back home", 8, 2, "a1", "b1"},
        {"outside the board: back home", 8, -1, "a1", ""},
    };
    for (const Case& c : cases) {
        // Nothing is saved on the way out, so each case starts from the start layout.
        Restart(0, false);
        if (c.to < 0) {
            const engine::Vec2 a = Centre(cell(c.from)->gameObject());
            Pointer(engine::PointerAction::Down, a);
            for (int i = 1; i <= 6; ++i)
                Pointer(engine::PointerAction::Move, a + engine::Vec2{0, -60.0f * i});
            Pointer(engine::PointerAction::Up, a + engine::Vec2{0, -360});
            scene.StepSeconds(1);
        } else {
            Drag(c.from, c.to);
        }
        EXPECT_EQ(guidAt(c.from), c.atFrom) << c.what;
        if (c.to >= 0) {
            EXPECT_EQ(guidAt(c.to), c.atTo) << c.what;
        }
        // Whatever happened, every piece sits on its own cell.
        for (Vornik::Item* i : grid->items()) {
            // The right guid is not enough: a piece could belong to its cell and still hang where
            // it was dropped.
            EXPECT_EQ(i->rect()->anchoredPosition(),
                      i->slot()->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition())
                << c.what << " " << i->guid;
            EXPECT_FALSE(i->slot()->empty()) << c.what;
        }
    }
}

TEST_F(MergeControllerTest, ClosingTheScreenMidDragPutsThePieceBackOnItsCell) {
    const engine::Vec2 a = Centre(cell(8)->gameObject());
    Pointer(engine::PointerAction::Down, a);
    for (int i = 1; i <= 4; ++i) Pointer(engine::PointerAction::Move, a + engine::Vec2{30.0f * i, 0});
    // The panel goes inactive before the release, so the return home must not depend on the board
    // getting it.
    grid->gameObject()->SetActive(false);
    Pointer(engine::PointerAction::Up, a + engine::Vec2{120, 0});
    grid->gameObject()->SetActive(true);
    scene.Step(2);
    EXPECT_EQ(guidAt(8), "a1");
    EXPECT_FALSE(controller->selected);
    EXPECT_EQ(at(8)->rect()->anchoredPosition(),
              cell(8)->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition());
}

TEST_F(MergeControllerTest, LockedAndBoxedPiecesCannotBeDragged) {
    // Cell 1 is empty, so a free piece would simply move there; only their status holds these two
    // back.
    Drag(6, 1);
    Drag(0, 1);
    EXPECT_EQ(guidAt(6), "a1");
    EXPECT_EQ(guidAt(0), "a1");
    EXPECT_EQ(guidAt(1), "-");
}

TEST_F(MergeControllerTest, MergingIntoALockedPieceFreesItAndOpensTheBoxesBesideIt) {
    Drag(8, 6);
    EXPECT_EQ(guidAt(6), "a2");
    EXPECT_EQ(at(6)->status(), Status::Mergable);
    // With six cells to a row, 0 lies above cell 6 and 12 below it. Their boxes open to locked,
    // not to free.
    EXPECT_EQ(at(0)->status(), Status::Locked);
    EXPECT_EQ(at(12)->status(), Status::Locked);
    EXPECT_EQ(at(5)->status(), Status::InBox);      // the end of the row above is not beside cell 6
    EXPECT_EQ(cell(6)->color(), cell(7)->color());  // no longer tinted as locked
}

TEST_F(MergeControllerTest, TappingSelectsThenActsAndTappingElsewhereUnselects) {
    Tap(8);
    EXPECT_EQ(controller->selected.Get(), at(8));
    // The free or locked a1 pieces are in 6, 8 and 9, so the selected piece counts among its own
    // candidates.
    EXPECT_EQ(controller->mergables().size(), 3u);
    Tap(11);
    EXPECT_EQ(controller->selected.Get(), at(11));
    // Counted after the first tap on 11, which only selects, so the difference comes from the
    // second.
    const size_t before = grid->items().size();
    Tap(11);  // the generator makes a piece
    EXPECT_EQ(grid->items().size(), before + 1);
    Tap(1);  // an empty cell
    EXPECT_FALSE(controller->selected);
}

TEST_F(MergeControllerTest, APressThatDoesNotMoveIsATapNotADrop) {
    const engine::Vec2 p = Centre(cell(8)->gameObject());
    Pointer(engine::PointerAction::Down, p);
    // A shift of 0.2 is too small to start a drag, so the release still selects.
    Pointer(engine::PointerAction::Move, p + engine::Vec2{0.2f, 0});
    Pointer(engine::PointerAction::Up, p + engine::Vec2{0.2f, 0});
    scene.StepSeconds(0.5f);
    EXPECT_EQ(guidAt(8), "a1");
    EXPECT_EQ(controller->selected.Get(), at(8));
}

TEST_F(MergeControllerTest, ABubbleIsMovedOrSwappedButNeverMerged) {
    const Vornik::ItemSettings* a1 = Vornik::VnBehaviour::RESOURCESMANAGER->GetItemSettings("a1");
    grid->PlaceV2(grid->GenerateItemAtSlot(cell(13), *a1, Status::InBubble, ""), cell(13));
    scene.Step();
    Drag(13, 9);
    EXPECT_EQ(guidAt(9), "a1");
    // Both pieces are a1, so the guids look the same before and after; only the statuses show that
    // they changed places and did not merge into an a2.
    EXPECT_EQ(at(9)->status(), Status::InBubble);
    EXPECT_EQ(guidAt(13), "a1");
    EXPECT_EQ(at(13)->status(), Status::Mergable);
}

TEST_F(MergeControllerTest, ABubbleShowsItsSecondsAndBurstsUnlessFreed) {
    const Vornik::ItemSettings* a1 = Vornik::VnBehaviour::RESOURCESMANAGER->GetItemSettings("a1");
    Vornik::Item* bubble = grid->GenerateItemAtSlot(cell(13), *a1, Status::InBubble, "");
    EXPECT_EQ(bubble->ui->tTimer->text(), "60s");
    scene.StepSeconds(30);
    EXPECT_EQ(guidAt(13), "a1");
    // Now 61 seconds have passed, one more than the timer showed at the start.
    scene.StepSeconds(31);
    EXPECT_EQ(guidAt(13), "-");
    EXPECT_TRUE(cell(13)->empty());
}

}  // namespace
}  // namespace mergetest
