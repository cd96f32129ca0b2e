/*
 * Works out how much a canvas is scaled for the screen and which canvas decides its scale and its
 * sorting. Scale comes from the outermost enabled canvas, while sorting stops at the nearest one
 * that overrides it. Enabled canvases are registered with the UiService.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiService.h"

#include <algorithm>
#include <cmath>

namespace engine {

// With a match of 0.5, a screen twice the reference width and half its height gives logs of 1 and
// -1, which blend to 0 and so a scale of 1. A size of zero or less gives 1, as it has no usable
// ratio or logarithm.
float Canvas::ScaleFactor(Vec2 screenPx) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenPx.x <= 0 || screenPx.y <= 0)
        return 1;
    const float byWidth = screenPx.x / referenceResolution.x;
    const float byHeight = screenPx.y / referenceResolution.y;
    const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending in log space treats "twice too wide" and "half too narrow" alike.
    return std::exp2(std::lerp(std::log2(byWidth), std::log2(byHeight), t));
}

float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    return root->ScaleFactor(world().Service<UiService>().screenSize());
}

// Keeps climbing after a match, so the last enabled canvas found wins.
const Canvas* Canvas::RootCanvas() const {
    const Canvas* top = this;
    for (const GameObject* o = gameObject() ? gameObject()->parent() : nullptr; o; o = o->parent())
        if (const Canvas* c = o->GetComponent<Canvas>(); c && c->enabled()) top = c;
    return top;
}

bool Canvas::IsSortRoot() const { return overrideSorting || RootCanvas() == this; }

const Canvas* Canvas::SortRoot() const {
    for (const GameObject* o = gameObject(); o; o = o->parent())
        if (const Canvas* c = o->GetComponent<Canvas>(); c && c->enabled() && c->IsSortRoot()) return c;
    return this;
}

void Canvas::Fields(FieldVisitor& v) {
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("sortingOrder", sortingOrder);
    v("overrideSorting", overrideSorting);
}

void Canvas::OnEnable() { world().Service<UiService>().Register(*this); }
void Canvas::OnDisable() {
    if (UiService* ui = world().FindService<UiService>()) ui->Unregister(*this);
}

}  // namespace engine
