#pragma once
#include "engine/math/Vec.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/UiTypes.h"

#include <vector>

namespace engine {

class RectTransform;

// Base of the groups that place their children. A placed child gets its anchors pinned to the
// group's top-left corner and its anchoredPosition (and, where the group controls it, its size)
// set; its pivot is respected. Children that are inactive, have no RectTransform or ask to be
// ignored (LayoutElement.ignoreLayout) are skipped. All sizes are reference units.
class LayoutGroup : public LayoutController {
public:
    RectOffset padding;
    // Where the children sit when they take less room than the group.
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Size the children need, padding included: what a ContentSizeFitter on the group uses.
    virtual Vec2 PreferredSize() = 0;
    int order() const override { return 1; }

    // A child's preferred size along an axis (0 = x, 1 = y): its LayoutElement, else the layout
    // group or text on it, else `current`.
    static float ChildPreferred(const RectTransform& child, int axis, float current);
    static float ChildFlexible(const RectTransform& child, int axis);

protected:
    void GroupFields(FieldVisitor& v);
    // The children taking part, in sibling order (a scratch list, valid until the next call).
    const std::vector<RectTransform*>& CollectChildren();
    // Places `child` with its top-left corner `inset` units right of and below the group's
    // top-left corner; sets the size on the axes asked.
    static void SetChild(RectTransform& child, Vec2 inset, Vec2 size);
    uint64_t Signature() const override;
    uint64_t FieldSignature() const override;

    // Group size minus padding.
    Vec2 InnerSize(Vec2 size) const { return {size.x - padding.left - padding.right, size.y - padding.top - padding.bottom}; }

private:
    std::vector<RectTransform*> _children;
};

}  // namespace engine
