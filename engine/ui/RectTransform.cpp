/*
 * Turns anchors, pivot and offsets into sizes and screen positions, and back. Sizes are in
 * reference units and found by climbing the parents to a top canvas or the default screen. Screen
 * calls take the parent's rect and pixels per unit from UiWalk or the caller, and flip y between
 * pixels (down) and units (up). Changing anchors, pivot or sizeDelta notes a scene change and
 * marks nearby layouts; moving anchoredPosition does neither.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UiService.h"
#include "engine/ui/UiState.h"
#include "engine/ui/UiWalk.h"

#include <cmath>

namespace engine {
namespace {

const Canvas* EnabledCanvas(const GameObject& o) {
    const Canvas* c = UiWalk::CanvasOf(o);
    return c && c->enabled() ? c : nullptr;
}

// True for an object whose enabled canvas is its own root. Its size comes from the screen, so its
// anchors and sizeDelta play no part in Size(), and it cannot be moved by screen position.
bool HoldsTopCanvas(const GameObject& o) {
    const Canvas* c = EnabledCanvas(o);
    return c && c->RootCanvas() == c;
}

// The screen in reference units when no canvas says otherwise.
Vec2 DefaultScreenUnits(const World& world) {
    const Vec2 screen = const_cast<World&>(world).Service<UiService>().screenSize();
    // The width always maps to the reference width and the height follows the aspect: with a
    // reference 1248 wide, a 624×1000 screen counts as 1248×2000. A zero width gives a zero size
    // instead of dividing by it.
    return screen.x > 0 ? screen / (screen.x / Canvas::kReferenceResolution.x) : Vec2{};
}

// Size in reference units of what `o`'s children are laid out in.
Vec2 UnitSizeOf(const GameObject& o) {
    if (const Canvas* c = EnabledCanvas(o); c && c->RootCanvas() == c) {
        const Vec2 screen = o.world().Service<UiService>().screenSize();
        const float s = c->ScaleFactor(screen);
        return s > 0 ? screen / s : screen;
    }
    // Size() asks UnitSizeOf() for the parent in turn, so the two climb the hierarchy together. An
    // object without a RectTransform passes its parent's size through.
    if (const auto* rt = o.GetComponent<RectTransform>()) return rt->Size();
    if (o.parent()) return UnitSizeOf(*o.parent());
    return DefaultScreenUnits(o.world());
}

}  // namespace

void RectTransform::SetAnchorMin(Vec2 v) {
    SetAnchors(v, _anchorMax);
}
void RectTransform::SetAnchorMax(Vec2 v) {
    SetAnchors(_anchorMin, v);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    // Layout code may write the same values on every rebuild; without this exit each write would
    // count as a scene change.
    if (min == _anchorMin && max == _anchorMax) return;
    _anchorMin = min;
    _anchorMax = max;
    if (gameObject()) {
        gameObject()->world().NoteSceneChange();
        LayoutRebuilder::MarkForRebuild(*gameObject());
    }
}

void RectTransform::SetPivot(Vec2 v) {
    if (v == _pivot) return;
    _pivot = v;
    if (gameObject()) {
        gameObject()->world().NoteSceneChange();
        LayoutRebuilder::MarkForRebuild(*gameObject());
    }
}

void RectTransform::SetSizeDelta(Vec2 v) {
    if (v == _sizeDelta) return;
    _sizeDelta = v;
    if (gameObject()) {
        gameObject()->world().NoteSceneChange();
        LayoutRebuilder::MarkForRebuild(*gameObject());
    }
}

// Clipping affects drawing and hits but no sizes, so layouts are not marked.
void RectTransform::SetClipChildren(bool clip) {
    if (clip == _clipChildren) return;
    _clipChildren = clip;
    if (gameObject()) gameObject()->world().NoteSceneChange();
}

// Solves Size() for sizeDelta on one axis. In a parent 1000 wide with anchors 0 to 1, size 300
// gives -700; with pinned anchors the span is 0 and sizeDelta is the size itself. A stretched
// element still changes size when its parent does later.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const GameObject* o = gameObject();
    const Vec2 parent = !o ? Vec2{} : o->parent() ? UnitSizeOf(*o->parent()) : DefaultScreenUnits(o->world());
    Vec2 d = _sizeDelta;
    if (axis == 0)
        d.x = size - parent.x * (_anchorMax.x - _anchorMin.x);
    else
        d.y = size - parent.y * (_anchorMax.y - _anchorMin.y);
    SetSizeDelta(d);
}

Vec2 RectTransform::Size() const {
    const GameObject* o = gameObject();
    if (!o) return _sizeDelta;
    // UnitSizeOf() tests the same condition first and answers from the screen, so this does not
    // recurse back here.
    if (HoldsTopCanvas(*o)) return UnitSizeOf(*o);
    const Vec2 parent = o->parent() ? UnitSizeOf(*o->parent()) : DefaultScreenUnits(o->world());
    return {parent.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
            parent.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
}

Rect RectTransform::ScreenRect() const {
    return gameObject() ? UiWalk::StateOf(*gameObject()).rect : Rect{};
}

Vec2 RectTransform::PixelsPerUnit() const {
    return gameObject() ? UiWalk::StateOf(*gameObject()).ppu : Vec2{1, 1};
}

Vec2 RectTransform::ScreenPosition() const {
    const Rect r = ScreenRect();
    // The pivot is measured from the bottom and the rect from the top: y 200, height 100 and
    // pivot.y 0.25 give 275.
    return {r.x + r.w * _pivot.x, r.y + r.h * (1 - _pivot.y)};
}

void RectTransform::SetScreenPosition(Vec2 px) {
    const GameObject* o = gameObject();
    if (!o || HoldsTopCanvas(*o)) return;
    Vec2 ppu;
    if (o->parent())
        ppu = UiWalk::StateOf(*o->parent()).ppu;
    else
        ppu = UiWalk::ScreenState(o->world().Service<UiService>(), nullptr).ppu;
    // The parent's scale is used because anchoredPosition is in the parent's units, before this
    // element's own scale. A zero scale has no inverse, so the element stays put.
    if (ppu.x == 0 || ppu.y == 0) return;
    const Vec2 delta = px - ScreenPosition();
    // Only the difference is applied, so the anchors need no inverting: at 2 pixels per unit, 30
    // pixels right and 10 down add (15, -5).
    _anchoredPosition += Vec2{delta.x / ppu.x, -delta.y / ppu.y};
}

Vec2 RectTransform::PixelsPerUnitIn(const UiState& parent) const {
    Vec2 ppu = parent.ppu;
    // Called for its effect on ppu, which goes in as the parent's and comes out as this element's;
    // the rect is dropped.
    ComputeScreenRect(parent.rect, ppu);
    return ppu;
}

Vec2 RectTransform::ScreenPositionIn(const UiState& parent) const {
    Vec2 ppu = parent.ppu;
    const Rect r = ComputeScreenRect(parent.rect, ppu);
    return {r.x + r.w * _pivot.x, r.y + r.h * (1 - _pivot.y)};
}

// `parent` must be the state of this element's actual parent, since both the current position and
// the unit conversion come from it.
void RectTransform::SetScreenPositionIn(Vec2 px, const UiState& parent) {
    const GameObject* o = gameObject();
    if (!o || HoldsTopCanvas(*o)) return;
    const Vec2 ppu = parent.ppu;
    if (ppu.x == 0 || ppu.y == 0) return;
    const Vec2 delta = px - ScreenPositionIn(parent);
    _anchoredPosition += Vec2{delta.x / ppu.x, -delta.y / ppu.y};
}

// The search starts at the element's own object and passes over disabled canvases and those that
// are not sort roots.
Canvas* RectTransform::canvas() const {
    for (const GameObject* o = gameObject(); o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled() && c->IsSortRoot()) return c;
    return nullptr;
}

void RectTransform::Fields(FieldVisitor& v) {
    v("anchorMin", _anchorMin);
    v("anchorMax", _anchorMax);
    v("pivot", _pivot);
    v("anchoredPosition", _anchoredPosition);
    v("sizeDelta", _sizeDelta);
    v("clipChildren", _clipChildren);
}

void RectTransform::OnEnable() {
    LayoutRebuilder::MarkForRebuild(*gameObject());
}
void RectTransform::OnDisable() {
    LayoutRebuilder::MarkForRebuild(*gameObject());
}

}  // namespace engine
