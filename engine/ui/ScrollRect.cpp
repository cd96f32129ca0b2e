#include "engine/ui/ScrollRect.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiWalk.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Below this speed (units per second) a glide stops.
constexpr float kRestSpeed = 1;
// How quickly the measured drag speed follows the finger (per second); smooths jittery input.
constexpr float kVelocityFollow = 10;

// Offset that brings [cMin, cMax] back over [vMin, vMax] on one axis (screen pixels, any
// direction); `pivot` is where a smaller content stays, as a fraction from the axis' low end.
float CoverOffset(float cMin, float cMax, float vMin, float vMax, float pivot) {
    const float gap = (vMax - vMin) - (cMax - cMin);
    if (gap > 0) {
        cMin -= gap * pivot;
        cMax += gap * (1 - pivot);
    }
    if (cMin > vMin) return vMin - cMin;
    if (cMax < vMax) return vMax - cMax;
    return 0;
}

}  // namespace

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject()->GetComponent<RectTransform>();
}

void ScrollRect::ClipViewport() {
    if (RectTransform* v = Viewport()) v->SetClipChildren(true);
}

void ScrollRect::OnEnable() { ClipViewport(); }
void ScrollRect::Start() { ClipViewport(); }

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = {};
}

Vec2 ScrollRect::ContentPpu() const {
    const RectTransform* c = content.Get();
    const GameObject* parent = c ? c->gameObject()->parent() : nullptr;
    return parent ? UiWalk::StateOf(*parent).ppu : Vec2{1, 1};
}

Vec2 ScrollRect::ClampOffset(Vec2 position) const {
    const RectTransform* c = content.Get();
    const RectTransform* v = Viewport();
    if (!c || !v) return {};
    const Vec2 ppu = ContentPpu();
    Rect cr = c->ScreenRect();
    const Vec2 shift = position - c->anchoredPosition();
    cr.x += shift.x * ppu.x;
    cr.y -= shift.y * ppu.y;
    const Rect vr = v->ScreenRect();
    const Vec2 pivot = c->pivot();
    Vec2 offset;
    if (horizontal) offset.x = CoverOffset(cr.x, cr.x + cr.w, vr.x, vr.x + vr.w, pivot.x) / ppu.x;
    // Screen y grows down; the pivot's fraction is from the bottom, the high screen end.
    if (vertical) offset.y = -CoverOffset(cr.y, cr.y + cr.h, vr.y, vr.y + vr.h, 1 - pivot.y) / ppu.y;
    return offset;
}

void ScrollRect::MoveContent(Vec2 delta) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    Vec2 target = c->anchoredPosition() + delta;
    if (clamped) {
        const Vec2 fix = ClampOffset(target);
        target += fix;
        if (fix.x != 0) _velocity.x = 0;
        if (fix.y != 0) _velocity.y = 0;
    }
    c->SetAnchoredPosition(target);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c) return;
    _dragging = true;
    _velocity = {};
    // From where the finger went down, not where the drag was recognised: the list stays under
    // the finger instead of lagging by the drag threshold.
    _pointerStart = e.pressPosition;
    _contentStart = _previousPosition = c->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!_dragging || !c) return;
    const Vec2 ppu = ContentPpu();
    if (ppu.x <= 0 || ppu.y <= 0) return;
    const Vec2 moved = e.position - _pointerStart;
    // The content follows the finger: screen down is units down.
    Vec2 target = _contentStart + Vec2{moved.x / ppu.x, -moved.y / ppu.y};
    if (!horizontal) target.x = c->anchoredPosition().x;
    if (!vertical) target.y = c->anchoredPosition().y;
    if (clamped) target += ClampOffset(target);
    c->SetAnchoredPosition(target);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    _dragging = false;
    if (!inertia) _velocity = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = world().time.unscaledDeltaTime;
    if (dt <= 0) return;
    if (_dragging) {
        const Vec2 now = c->anchoredPosition();
        const Vec2 measured = (now - _previousPosition) / dt;
        _velocity = Lerp(_velocity, measured, std::min(1.0f, dt * kVelocityFollow));
        _previousPosition = now;
        return;
    }
    if (!inertia || (_velocity.x == 0 && _velocity.y == 0)) return;
    _velocity = _velocity * std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    if (_velocity.Length() < kRestSpeed) {
        _velocity = {};
        return;
    }
    MoveContent(_velocity * dt);
}

void ScrollRect::Fields(FieldVisitor& v) {
    v("content", content);
    v("viewport", viewport);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("clamped", clamped);
    v("inertia", inertia);
    v("decelerationRate", decelerationRate);
}

}  // namespace engine
