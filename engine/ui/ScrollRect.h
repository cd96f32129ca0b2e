#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class RectTransform;

// Scrolls `content` inside a viewport (the `viewport` rect, or this object's) by dragging. The
// viewport clips what is drawn and hit. Drags come to the scroll view when the pressed element
// has no drag handler of its own. Disabling the component (SetEnabled(false)) stops it scrolling
// and taking drags; clipping stays.
//
// Clamped keeps the content covering the viewport: it cannot be pulled past its ends (content
// smaller than the viewport stays where its pivot puts it). Inertia lets a flick glide on after
// the finger lifts, slowing by `decelerationRate` per second of real time (0.135: most of the
// speed is gone within a second); it runs on real time so scrolling works while the game is paused.
class ScrollRect : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    bool clamped = true;
    bool inertia = true;
    float decelerationRate = 0.135f;

    // Content speed in reference units per second (y up), while gliding.
    Vec2 velocity() const { return _velocity; }
    void StopMovement() { _velocity = {}; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    RectTransform* Viewport() const;
    // Moves the content by `delta` units (y up), allowed axes only, clamped when asked.
    void MoveContent(Vec2 delta);
    // How far (units, y up) the content must move to cover the viewport again.
    Vec2 ClampOffset(Vec2 position) const;
    // Screen pixels per unit of the content's anchoredPosition.
    Vec2 ContentPpu() const;
    void ClipViewport();

    bool _dragging = false;
    Vec2 _pointerStart;
    Vec2 _contentStart;
    Vec2 _velocity;
    Vec2 _previousPosition;
};

}  // namespace engine
