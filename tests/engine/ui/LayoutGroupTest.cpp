#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiTestScene.h"

#include <gtest/gtest.h>

using namespace engine;
using uitest::UiScene;

namespace {

// Screen 1248×2688: one pixel per unit, so expected rects read as units (y down from the top).
constexpr Vec2 kReferenceScreen{1248, 2688};

Rect RectOf(GameObject* o) { return o->GetComponent<RectTransform>()->ScreenRect(); }

void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.w, want.w, 1e-3f);
    EXPECT_NEAR(got.h, want.h, 1e-3f);
}

// A 600×1000 panel whose top-left corner is at (100, 200) on screen.
GameObject* Panel(UiScene& ui) {
    GameObject* p = ui.Element("panel", nullptr, {0, 1}, {0, 0}, {600, 1000});
    p->GetComponent<RectTransform>()->SetPivot({0, 1});
    p->GetComponent<RectTransform>()->SetAnchoredPosition({100, -200});
    return p;
}

TEST(UiLayoutGroupTest, VerticalStacksRowsStretchedAcrossWithPaddingAndSpacing) {
    UiScene ui(kReferenceScreen);
    GameObject* panel = Panel(ui);
    auto* group = panel->AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 20, 30, 0};
    group->spacing = 5;
    group->childControlWidth = true;
    group->childForceExpandWidth = true;
    GameObject* a = ui.Element("a", panel, {0.5f, 0.5f}, {}, {50, 100});
    GameObject* b = ui.Element("b", panel, {0.5f, 0.5f}, {}, {50, 40});
    b->GetComponent<RectTransform>()->SetPivot({0, 0});  // pivots do not move placed children
    ui.Frame();
    ExpectRect(RectOf(a), {110, 230, 570, 100});
    ExpectRect(RectOf(b), {110, 335, 570, 40});
}

TEST(UiLayoutGroupTest, HorizontalAlignsPackedChildrenAndSharesRoomByFlexibleWeight) {
    UiScene ui(kReferenceScreen);
    GameObject* panel = Panel(ui);
    auto* group = panel->AddComponent<HorizontalLayoutGroup>();
    group->spacing = 10;
    group->childAlignment = TextAnchor::MiddleCenter;
    GameObject* a = ui.Element("a", panel, {}, {}, {100, 50});
    GameObject* b = ui.Element("b", panel, {}, {}, {200, 80});
    ui.Frame();
    // 310 wide in 600: 145 free on each side; each child centred vertically.
    ExpectRect(RectOf(a), {245, 675, 100, 50});
    ExpectRect(RectOf(b), {355, 660, 200, 80});

    // Controlled widths: preferred sizes from LayoutElement, the rest shared 1:3.
    group->childControlWidth = true;
    auto* la = a->AddComponent<LayoutElement>();
    la->preferredWidth = 90;
    la->flexibleWidth = 1;
    b->AddComponent<LayoutElement>()->flexibleWidth = 3;
    ui.Frame();
    // Room left: 600 - 90 - 200 - 10 = 300 → +75 and +225.
    ExpectRect(RectOf(a), {100, 675, 165, 50});
    ExpectRect(RectOf(b), {275, 660, 425, 80});
}

TEST(UiLayoutGroupTest, GridFillsRowsOfFixedColumnsAndFitterSizesToContent) {
    UiScene ui(kReferenceScreen);
    GameObject* panel = Panel(ui);
    auto* grid = panel->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 120};
    grid->spacing = {10, 20};
    grid->padding = {5, 5, 5, 5};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    auto* fitter = panel->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<GameObject*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(ui.Element("c" + std::to_string(i), panel, {}, {}, {1, 1}));
    ui.Frame();
    ExpectRect(RectOf(cells[0]), {105, 205, 100, 120});
    ExpectRect(RectOf(cells[2]), {325, 205, 100, 120});
    ExpectRect(RectOf(cells[4]), {215, 345, 100, 120});
    ExpectRect(RectOf(cells[6]), {105, 485, 100, 120});
    // Three rows: 3 × 120 + 2 × 20 + padding; the top edge stays put (pivot at the top).
    ExpectRect(RectOf(panel), {100, 200, 600, 410});

    // Flexible: as many columns as fit in 590 (5 of 110), vertical start fills columns first.
    grid->constraint = GridLayoutGroup::Constraint::Flexible;
    ui.Frame();
    ExpectRect(RectOf(cells[5]), {105, 345, 100, 120});
    grid->startAxis = GridLayoutGroup::Axis::Vertical;
    grid->constraint = GridLayoutGroup::Constraint::FixedRowCount;
    grid->constraintCount = 2;
    ui.Frame();
    ExpectRect(RectOf(cells[1]), {105, 345, 100, 120});
    ExpectRect(RectOf(cells[2]), {215, 205, 100, 120});
}

TEST(UiLayoutGroupTest, RebuildsWhenChildrenChangeAndForceRebuildAppliesAtOnce) {
    UiScene ui(kReferenceScreen);
    GameObject* panel = Panel(ui);
    panel->AddComponent<VerticalLayoutGroup>();
    GameObject* a = ui.Element("a", panel, {}, {}, {100, 100});
    GameObject* b = ui.Element("b", panel, {}, {}, {100, 50});
    ui.Frame();
    ExpectRect(RectOf(b), {100, 300, 100, 50});

    // Hiding a row closes the gap; showing it again reopens it.
    a->SetActive(false);
    ui.Frame();
    ExpectRect(RectOf(b), {100, 200, 100, 50});
    a->SetActive(true);
    ui.Frame();
    ExpectRect(RectOf(b), {100, 300, 100, 50});

    // Reordering siblings and resizing a child are seen too.
    b->SetSiblingIndex(0);
    a->GetComponent<RectTransform>()->SetSizeDelta({100, 70});
    ui.Frame();
    ExpectRect(RectOf(a), {100, 250, 100, 70});

    // A new row added mid-frame is placed by ForceRebuild without waiting for the next frame.
    GameObject* c = ui.Element("c", panel, {0.5f, 0.5f}, {}, {100, 10});
    LayoutRebuilder::ForceRebuild(panel->GetComponent<RectTransform>());
    ExpectRect(RectOf(c), {100, 320, 100, 10});
}

}  // namespace
