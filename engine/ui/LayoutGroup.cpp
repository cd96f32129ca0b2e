/*
 * Holds the steps layout groups share: picking the children that take part, asking each how much
 * room it wants, and pinning it at an inset from the top-left corner. Measuring recurses into
 * nested groups through PreferredSize(). The signatures cover the settings and child requests that
 * the result depends on, so a change in them leads to a rebuild.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

// Each axis is resolved on its own: with preferredWidth 200 and preferredHeight -1, x gives 200
// while y falls through to the group or text. An enabled group ends the search, even if a text is
// present too.
float LayoutGroup::ChildPreferred(const RectTransform& child, int axis, float current) {
    const GameObject& o = *child.gameObject();
    if (const auto* le = o.GetComponent<LayoutElement>(); le && le->enabled()) {
        const float p = axis == 0 ? le->preferredWidth : le->preferredHeight;
        if (p >= 0) return p;
    }
    if (auto* g = o.GetComponent<LayoutGroup>(); g && g->enabled()) return axis == 0 ? g->PreferredSize().x : g->PreferredSize().y;
    // The height of a wrapping text is measured at the child's present width, so set the width
    // before asking for the height.
    if (const auto* t = o.GetComponent<Text>(); t && t->enabled()) {
        Vec2 size;
        // A wrapping text is as tall as it needs at its current width.
        const float maxWidth = axis == 1 && t->wrap() ? child.Size().x : 0;
        if (t->PreferredSize(size, maxWidth)) return axis == 0 ? size.x : size.y;
    }
    return current;
}

float LayoutGroup::ChildFlexible(const RectTransform& child, int axis) {
    const auto* le = child.gameObject()->GetComponent<LayoutElement>();
    if (!le || !le->enabled()) return 0;
    return std::max(0.0f, axis == 0 ? le->flexibleWidth : le->flexibleHeight);
}

void LayoutGroup::GroupFields(FieldVisitor& v) {
    v("padding", padding);
    v.NamedEnum("childAlignment", childAlignment, kTextAnchorNames);
}

const std::vector<RectTransform*>& LayoutGroup::CollectChildren() {
    _children.clear();
    const GameObject& o = *gameObject();
    for (size_t i = 0; i < o.childCount(); ++i) {
        const GameObject& c = *o.child(i);
        if (!c.activeSelf() || c.IsDestroying()) continue;
        auto* rt = c.GetComponent<RectTransform>();
        if (!rt) continue;
        if (const auto* le = c.GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        _children.push_back(rt);
    }
    return _children;
}

// Both axes are written, so pass the current size for one that should keep it. With equal anchors
// sizeDelta is the plain size. Inset (10, 20), size (100, 50) and a centred pivot give
// anchoredPosition (60, -45), negative because authored y points up from the top edge.
void LayoutGroup::SetChild(RectTransform& child, Vec2 inset, Vec2 size) {
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta(size);
    const Vec2 pivot = child.pivot();
    child.SetAnchoredPosition({inset.x + size.x * pivot.x, -(inset.y + size.y * (1 - pivot.y))});
}

uint64_t LayoutGroup::FieldSignature() const {
    uint64_t h = 0xcbf29ce484222325ull;
    h = Mix(h, Bits(padding.left));
    h = Mix(h, Bits(padding.right));
    h = Mix(h, Bits(padding.top));
    h = Mix(h, Bits(padding.bottom));
    return Mix(h, static_cast<uint64_t>(childAlignment));
}

uint64_t LayoutGroup::Signature() const {
    uint64_t h = LayoutController::Signature();
    const GameObject& o = *gameObject();
    for (size_t i = 0; i < o.childCount(); ++i)
        if (const auto* le = o.child(i)->GetComponent<LayoutElement>()) {
            h = Mix(h, Bits(le->preferredWidth));
            h = Mix(h, Bits(le->preferredHeight));
            h = Mix(h, Bits(le->flexibleWidth));
            h = Mix(h, Bits(le->flexibleHeight));
            // Ignoring counts only while the element is enabled, as in CollectChildren().
            h = Mix(h, le->ignoreLayout && le->enabled() ? 3 : 4);
        }
    return h;
}

}  // namespace engine
