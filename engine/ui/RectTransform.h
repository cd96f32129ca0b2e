#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Vec.h"
#include "engine/ui/UiComponent.h"

#include <cmath>

namespace engine {

class Canvas;
struct UiState;

// Places a UI element inside its parent's rectangle. Everything authored here is in reference
// units of the canvas (the 1248×2688 portrait reference screen) with y pointing UP and anchors
// measured from the parent's bottom-left corner, so (0,0) is bottom-left and (1,1) top-right:
//
//   anchorMin/anchorMax  fractions of the parent's rect; equal anchors pin a point, different ones
//                        stretch the element with the parent
//   pivot                the point of the element's own rect (as fractions) that anchoredPosition
//                        places and that scaling keeps in place ((0.5,0.5) = the centre)
//   anchoredPosition     the pivot's offset from the anchor point (between the anchors, at the pivot)
//   sizeDelta            size minus the anchors' span: the plain size for pinned anchors, the margin
//                        change for stretched ones (negative = smaller than the parent)
//
// The object's transform scale (localScale x, y) scales the element and its children about the
// pivot, for punch and pop tweens; it does not change layout. Its position and rotation are not used
// by the UI. Screen results are in pixels, origin top-left, y down.
class RectTransform : public UiComponent {
public:
    RectTransform() : UiComponent(Kind::RectTransform) {}
    Vec2 anchorMin() const { return _anchorMin; }
    Vec2 anchorMax() const { return _anchorMax; }
    Vec2 pivot() const { return _pivot; }
    Vec2 anchoredPosition() const { return _anchoredPosition; }
    Vec2 sizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v) { _anchoredPosition = v; }
    void SetSizeDelta(Vec2 v);
    // Makes the element `size` units big along the axis (0 = x, 1 = y) whatever its anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Children outside this rect are neither drawn nor hit (scroll view viewports).
    bool clipChildren() const { return _clipChildren; }
    void SetClipChildren(bool clip);

    // Size in reference units before scaling: the parent's size across the anchors plus sizeDelta.
    Vec2 Size() const;
    // The same inside a parent of that size (layout code that already knows it).
    Vec2 SizeIn(Vec2 parentSize) const {
        return {parentSize.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
                parentSize.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
    }
    // The element on screen, in pixels (scales applied).
    Rect ScreenRect() const;
    // Screen pixels per reference unit on each axis here: the canvas scale times the scales above.
    Vec2 PixelsPerUnit() const;
    // Where the pivot is on screen; SetScreenPosition moves anchoredPosition so it lands on `px`
    // (how a dragged piece follows the finger).
    Vec2 ScreenPosition() const;
    void SetScreenPosition(Vec2 px);
    // The same three for a caller that already holds the parent's state (`UiWalk::StateOf` of the
    // parent): many elements placed under one parent in a frame resolve its chain once, not each.
    Vec2 PixelsPerUnitIn(const UiState& parent) const;
    Vec2 ScreenPositionIn(const UiState& parent) const;
    void SetScreenPositionIn(Vec2 px, const UiState& parent);
    // The canvas this element is drawn by (the nearest one that sorts on its own), or null.
    Canvas* canvas() const;

    // The element's rect computed inside a parent rect given in screen pixels; `ppu` is the parent's
    // pixels per unit on input and this element's on output.
    Rect ComputeScreenRect(const Rect& parentPx, Vec2& ppu) const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition;
    Vec2 _sizeDelta{100, 100};
    bool _clipChildren = false;
};

// Inline: the interface's draw walk places every element this way every frame.
inline Rect RectTransform::ComputeScreenRect(const Rect& parentPx, Vec2& ppu) const {
    // Anchor edges on screen: x grows right, the authored y grows up from the parent's bottom.
    const float bottom = parentPx.y + parentPx.h;
    const float ax0 = parentPx.x + parentPx.w * _anchorMin.x;
    const float ax1 = parentPx.x + parentPx.w * _anchorMax.x;
    const float ayLow = bottom - parentPx.h * _anchorMin.y;   // screen y of the lower anchor
    const float ayHigh = bottom - parentPx.h * _anchorMax.y;  // screen y of the upper anchor
    float w = (ax1 - ax0) + _sizeDelta.x * ppu.x;
    float h = (ayLow - ayHigh) + _sizeDelta.y * ppu.y;
    const float px = ax0 + (ax1 - ax0) * _pivot.x + _anchoredPosition.x * ppu.x;
    const float py = ayLow - (ayLow - ayHigh) * _pivot.y - _anchoredPosition.y * ppu.y;
    if (const GameObject* o = gameObject()) {
        const Vec3 scale = o->localScale();
        w *= scale.x;
        h *= scale.y;
        ppu = {ppu.x * scale.x, ppu.y * scale.y};
    }
    Rect r{px - w * _pivot.x, py - h * (1 - _pivot.y), w, h};
    // A mirroring scale turns the rect inside out; keep it a plain rect.
    if (r.w < 0) {
        r.x += r.w;
        r.w = -r.w;
    }
    if (r.h < 0) {
        r.y += r.h;
        r.h = -r.h;
    }
    ppu = {std::fabs(ppu.x), std::fabs(ppu.y)};
    return r;
}

}  // namespace engine
