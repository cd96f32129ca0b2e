/*
 * Places children in a grid of equal cells and reports the size that grid needs. Rebuild and
 * PreferredSize both get their column and row counts from Grid, so the measured size matches the
 * placed one for the same group size and children. Rebuild then aligns the whole block inside the
 * padding and gives each child its cell by index.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/core/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr const char* kAxisNames[] = {"Horizontal", "Vertical"};
constexpr const char* kConstraintNames[] = {"Flexible", "FixedColumnCount", "FixedRowCount"};
// Rounding slack so that cells that fit exactly are not pushed to the next row.
constexpr float kFitSlack = 0.001f;

// Rounds up: 7 items in threes is (7 + 2) / 3 = 3 lines. `b` must be at least 1, which the callers
// ensure.
int CeilDiv(size_t a, int b) { return static_cast<int>((a + static_cast<size_t>(b) - 1) / static_cast<size_t>(b)); }

}  // namespace

void GridLayoutGroup::Grid(size_t count, Vec2 inner, int& columns, int& rows) const {
    columns = rows = 0;
    if (count == 0) return;
    const int fixed = std::max(1, constraintCount);
    // n cells need n - 1 gaps, so one gap is added to the room before dividing. Room 320 with
    // cells of 100 and gaps of 10 gives 330 / 110 = 3. The result is at least 1 even when a cell
    // is wider than the room, and the lower bound on the divisor avoids dividing by zero.
    auto fit = [](float room, float cell, float gap) {
        return std::max(1, static_cast<int>(std::floor((room + gap + kFitSlack) / std::max(cell + gap, 1e-3f))));
    };
    if (constraint == Constraint::FixedColumnCount) {
        columns = fixed;
        rows = CeilDiv(count, columns);
    } else if (constraint == Constraint::FixedRowCount) {
        // The constraint sets only the shape, while startAxis still sets the filling order: 5
        // children in 2 rows make 3 columns, filled 3 then 2 when horizontal.
        rows = fixed;
        columns = CeilDiv(count, rows);
    } else if (startAxis == Axis::Horizontal) {
        columns = fit(inner.x, cellSize.x, spacing.x);
        rows = CeilDiv(count, columns);
    } else {
        rows = fit(inner.y, cellSize.y, spacing.y);
        columns = CeilDiv(count, rows);
    }
    // A partly used first row or column is as wide as what is in it.
    if (startAxis == Axis::Horizontal) columns = std::min<int>(columns, static_cast<int>(count));
    else rows = std::min<int>(rows, static_cast<int>(count));
}

void GridLayoutGroup::Rebuild() {
    RectTransform* self = rectTransform();
    if (!self) return;
    const Vec2 inner = InnerSize(self->Size());
    const auto& children = CollectChildren();
    int columns, rows;
    Grid(children.size(), inner, columns, rows);
    // Zero columns means no children; leaving here also keeps the divisions below from dividing by
    // zero.
    if (columns == 0) return;
    const Vec2 block{columns * cellSize.x + (columns - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
    // Free room is split by alignment: 400 inside with a 320 block, centred, starts 40 after the
    // left padding. A block larger than the room makes this negative, so it sticks out past the
    // padding.
    const Vec2 origin{padding.left + (inner.x - block.x) * AnchorColumn(childAlignment),
                      padding.top + (inner.y - block.y) * AnchorRow(childAlignment)};
    for (size_t i = 0; i < children.size(); ++i) {
        const int k = static_cast<int>(i);
        // Child 4 lands in column 1, row 1 with three columns filled horizontally, and in column
        // 2, row 0 with two rows filled vertically.
        const int column = startAxis == Axis::Horizontal ? k % columns : k / rows;
        const int row = startAxis == Axis::Horizontal ? k / columns : k % rows;
        SetChild(*children[i],
                 {origin.x + column * (cellSize.x + spacing.x), origin.y + row * (cellSize.y + spacing.y)}, cellSize);
    }
}

// A Flexible grid wraps by the group's current size, so its preferred size changes with that size.
// Without children only the padding remains.
Vec2 GridLayoutGroup::PreferredSize() {
    const RectTransform* self = rectTransform();
    const Vec2 inner = InnerSize(self ? self->Size() : Vec2{});
    const auto& children = CollectChildren();
    int columns, rows;
    Grid(children.size(), inner, columns, rows);
    const Vec2 block = columns == 0 ? Vec2{}
                                    : Vec2{columns * cellSize.x + (columns - 1) * spacing.x,
                                           rows * cellSize.y + (rows - 1) * spacing.y};
    return {block.x + padding.left + padding.right, block.y + padding.top + padding.bottom};
}

void GridLayoutGroup::Fields(FieldVisitor& v) {
    GroupFields(v);
    v("cellSize", cellSize);
    v("spacing", spacing);
    v.NamedEnum("startAxis", startAxis, kAxisNames);
    v.NamedEnum("constraint", constraint, kConstraintNames);
    v("constraintCount", constraintCount);
}

uint64_t GridLayoutGroup::FieldSignature() const {
    uint64_t h = LayoutGroup::FieldSignature();
    for (float f : {cellSize.x, cellSize.y, spacing.x, spacing.y}) h = Mix(h, Bits(f));
    // Constraint stays below 16, so the axis and the constraint cannot mix into the same number.
    h = Mix(h, static_cast<uint64_t>(startAxis) * 16 + static_cast<uint64_t>(constraint));
    h = Mix(h, static_cast<uint64_t>(constraintCount));
    return h;
}

}  // namespace engine
