#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in a row (axis 0, left to right) or a column (axis 1, top to bottom).
//
// Along the axis each child takes its preferred size when the group controls that size, else
// its current size; room left over goes to children with a flexible share, or evenly to all when
// childForceExpand is set on that axis (a child the group does not size keeps its size and sits
// in its share by childAlignment). Across the axis a controlled child fills the group when
// childForceExpand is set on that axis, else takes its preferred size.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;  // between neighbours, reference units
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void Rebuild() override;
    Vec2 PreferredSize() override;
    void Fields(FieldVisitor& v) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int axis) : _axis(axis) {}
    uint64_t FieldSignature() const override;

private:
    bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool Expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
    float ChildSize(const RectTransform& child, int axis, Vec2 current) const;

    int _axis;
    std::vector<float> _along, _slots;  // scratch
};

}  // namespace engine
