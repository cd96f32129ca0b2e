/*
 * Lines children up along one axis and aligns them on the other, with one routine for both
 * directions. Rebuild first measures the children and adds up their sizes, then hands out spare
 * room, then places them one after another. PreferredSize runs the same measurement without the
 * spare room, giving the size at which the children just fit.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/core/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {
namespace {

float At(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
// Fraction of the free room that goes before the children: left/top 0, centre 0.5, right/bottom 1.
float AlignFraction(TextAnchor a, int axis) { return axis == 0 ? AnchorColumn(a) : AnchorRow(a); }

}  // namespace

// Where the group controls the axis the child gets its preferred size, otherwise it keeps its
// current one.
float HorizontalOrVerticalLayoutGroup::ChildSize(const RectTransform& child, int axis, Vec2 current) const {
    return Controls(axis) ? ChildPreferred(child, axis, At(current, axis)) : At(current, axis);
}

void HorizontalOrVerticalLayoutGroup::Rebuild() {
    RectTransform* self = rectTransform();
    if (!self) return;
    const Vec2 size = self->Size();
    const Vec2 inner = InnerSize(size);
    const auto& children = CollectChildren();
    const size_t n = children.size();
    if (n == 0) return;
    const int axis = _axis, cross = 1 - _axis;

    _along.assign(n, 0);
    _slots.assign(n, 0);
    float total = spacing * static_cast<float>(n - 1);
    float flexTotal = 0;
    for (size_t i = 0; i < n; ++i) {
        _along[i] = ChildSize(*children[i], axis, children[i]->SizeIn(size));
        // A slot is the room reserved for a child, `_along` the size it gets. They differ only
        // when spare room is handed out on an axis the group does not control.
        _slots[i] = _along[i];
        total += _along[i];
        flexTotal += ChildFlexible(*children[i], axis);
    }

    const float extra = At(inner, axis) - total;
    bool filled = false;
    // Children are not shrunk when room is short: they keep their sizes and run past the end.
    if (extra > 0 && (flexTotal > 0 || Expands(axis))) {
        filled = true;
        for (size_t i = 0; i < n; ++i) {
            // With 90 to spare, flexible values 1 and 2 get 30 and 60. If no child is flexible but
            // the group expands, three children get 30 each.
            const float share = flexTotal > 0 ? extra * ChildFlexible(*children[i], axis) / flexTotal
                                              : extra / static_cast<float>(n);
            _slots[i] += share;
            // A child whose size is not controlled keeps it and is aligned inside its larger slot
            // below.
            if (Controls(axis)) _along[i] += share;
        }
    }

    const float startPad = axis == 0 ? padding.left : padding.top;
    const float crossPad = cross == 0 ? padding.left : padding.top;
    // Filled slots leave no free room to align. When the children overflow, the clamp keeps the
    // first one at the padding instead of moving it back.
    float pos = startPad + (filled ? 0 : std::max(0.0f, extra) * AlignFraction(childAlignment, axis));
    for (size_t i = 0; i < n; ++i) {
        RectTransform& child = *children[i];
        const Vec2 current = child.SizeIn(size);
        float across = At(current, cross);
        // A controlled child fills the cross axis if the group expands there or the child is
        // flexible, else it takes its preferred size.
        if (Controls(cross))
            across = (Expands(cross) || ChildFlexible(child, cross) > 0) ? At(inner, cross)
                                                                         : ChildPreferred(child, cross, across);
        // Not clamped, unlike the start position: a child of 140 centred in 100 gets -20 and
        // sticks out equally on both sides.
        const float crossOffset = (At(inner, cross) - across) * AlignFraction(childAlignment, cross);
        const float alongOffset = (_slots[i] - _along[i]) * AlignFraction(childAlignment, axis);
        Vec2 inset, childSize;
        if (axis == 0) {
            inset = {pos + alongOffset, crossPad + crossOffset};
            childSize = {_along[i], across};
        } else {
            inset = {crossPad + crossOffset, pos + alongOffset};
            childSize = {across, _along[i]};
        }
        SetChild(child, inset, childSize);
        // Advances by the slot rather than the child's size, so the next child starts after the
        // whole reserved room.
        pos += _slots[i] + spacing;
    }
}

// Sizes add up along the line, while across it the largest child decides. Flexible shares are left
// out, since they only divide room beyond this size.
Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() {
    const RectTransform* self = rectTransform();
    const Vec2 size = self ? self->Size() : Vec2{};
    const auto& children = CollectChildren();
    float along = 0, across = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        const Vec2 current = children[i]->SizeIn(size);
        along += ChildSize(*children[i], _axis, current);
        across = std::max(across, ChildSize(*children[i], 1 - _axis, current));
    }
    // The size is unsigned, so subtracting 1 from an empty list would wrap to a huge count.
    if (!children.empty()) along += spacing * static_cast<float>(children.size() - 1);
    const float padX = padding.left + padding.right, padY = padding.top + padding.bottom;
    return _axis == 0 ? Vec2{along + padX, across + padY} : Vec2{across + padX, along + padY};
}

void HorizontalOrVerticalLayoutGroup::Fields(FieldVisitor& v) {
    GroupFields(v);
    v("spacing", spacing);
    v("childControlWidth", childControlWidth);
    v("childControlHeight", childControlHeight);
    v("childForceExpandWidth", childForceExpandWidth);
    v("childForceExpandHeight", childForceExpandHeight);
}

uint64_t HorizontalOrVerticalLayoutGroup::FieldSignature() const {
    uint64_t h = LayoutGroup::FieldSignature();
    h = Mix(h, Bits(spacing));
    // One bit per flag keeps each combination distinct: controlled width with expanded height
    // gives 1 + 8 = 9.
    h = Mix(h, (childControlWidth ? 1u : 0u) | (childControlHeight ? 2u : 0u) | (childForceExpandWidth ? 4u : 0u) |
                   (childForceExpandHeight ? 8u : 0u));
    return h;
}

}  // namespace engine
