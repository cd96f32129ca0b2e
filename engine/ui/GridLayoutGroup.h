#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in cells of one size, filled row by row from the top-left (startAxis Horizontal) or
// column by column (Vertical). The number of columns (or rows) is whatever fits the group
// (Flexible) or fixed by constraintCount. The block of cells sits by childAlignment. Every child
// is sized to cellSize.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Rebuild() override;
    Vec2 PreferredSize() override;
    void Fields(FieldVisitor& v) override;

protected:
    uint64_t FieldSignature() const override;

private:
    // Columns and rows for `count` children inside `inner`.
    void Grid(size_t count, Vec2 inner, int& columns, int& rows) const;
};

}  // namespace engine
