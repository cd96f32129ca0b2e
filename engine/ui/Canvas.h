#pragma once
#include "engine/ui/UiComponent.h"
#include "engine/math/Vec.h"

namespace engine {

// The root of a UI tree. A top-level canvas covers the whole screen and scales the reference
// resolution to it; everything under it is laid out in reference units. Canvases draw in
// ascending `sortingOrder` (ties: hierarchy order), so a higher order is in front and takes the
// pointer first. A canvas under another one is part of it unless `overrideSorting` is set; then it
// keeps its place and size in the parent's layout but sorts on its own (pop-ups, dragged pieces).
class Canvas : public UiComponent {
public:
    Canvas() : UiComponent(Kind::Canvas) {}
    static constexpr Vec2 kReferenceResolution{1248, 2688};

    Vec2 referenceResolution = kReferenceResolution;
    // 0 scales by the screen's width, 1 by its height, in between blends the two logarithmically
    // (a screen twice as wide and half as tall stays at scale 1 with 0.5).
    float matchWidthOrHeight = 0;
    int sortingOrder = 0;
    bool overrideSorting = false;

    // Screen pixels per reference unit for a screen of this size.
    float ScaleFactor(Vec2 screenPx) const;
    float ScaleFactor() const;
    // Draws on its own: a top-level canvas, or a nested one with overrideSorting.
    bool IsSortRoot() const;
    // The canvas this one belongs to for sorting: itself when it is a sort root.
    const Canvas* SortRoot() const;
    // The top-level canvas above (or at) this one, which gives the scale.
    const Canvas* RootCanvas() const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
