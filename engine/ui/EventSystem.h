#pragma once
#include "engine/core/World.h"
#include "engine/math/Vec.h"
#include "engine/ui/PointerEventData.h"

#include <vector>

namespace engine {

enum class PointerAction { Down, Move, Up };

// Turns pointer input into UI events. One pointer (a finger, or the mouse with its button held).
// Input is queued by InjectPointer (the window's mouse events and the driver both feed it) and
// handled in order at the start of the next frame, after layouts settle. Per press:
//
//   down    ray cast at the point; the front-most hit and its parents are searched for handlers.
//           PointerDown goes to the first object with a down handler; then the drag target is
//           chosen (the first object with a DragHandler: a scroll view above a button gets the
//           drag because the button has none).
//   move    once the pointer is dragThreshold pixels or more from where it went down and there is
//           a drag target, BeginDrag goes to it, and the press ends for a different pressed
//           object (it gets its PointerUp now, and no click); then Drag on every move.
//   up      PointerUp to the pressed object wherever the pointer is; PointerClick when no drag
//           began and the click handler under the release is the one under the press; then
//           EndDrag when dragging.
//
// Handlers are only called on active, enabled components, so a disabled scroll view neither
// scrolls nor takes the drag. A Down while already pressed first releases the old press.
class EventSystem : public WorldService {
public:
    // Screen pixels of travel before a press becomes a drag: big enough that a tap's jitter on a
    // phone-sized screen stays a tap, small enough that a drag answers at once.
    static constexpr float kDefaultDragThreshold = 8;

    explicit EventSystem(World& world);

    void InjectPointer(PointerAction action, Vec2 screenPx);
    // Handles the queued input now (the frame does it in EarlyUpdate).
    void ProcessInput();
    void EarlyUpdate(World&) override { ProcessInput(); }

    // Every ray-cast target under `data.position`, front to back: canvases by descending sorting
    // order (later in the hierarchy first on a tie), and within a canvas later-drawn first (children
    // before parents, later siblings before earlier ones). Skips inactive objects, graphics with
    // raycastTarget off, elements under a CanvasGroup that does not block ray casts and parts of
    // scroll content clipped away by the viewport. `results` is cleared first.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results);
    void RaycastAll(Vec2 screenPx, std::vector<RaycastResult>& results);

    // Whether the pointer's last position (or `screenPx`) is over a ray-cast target.
    bool IsPointerOverUI();
    bool IsPointerOverUI(Vec2 screenPx);

    float dragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float px) { _dragThreshold = px < 0 ? 0 : px; }
    const PointerEventData& pointer() const { return _pointer; }
    bool isPointerDown() const { return _pointer.pressed; }
    bool isDragging() const { return _pointer.pressed && _pointer.dragging; }

private:
    struct Input {
        PointerAction action;
        Vec2 position;
    };
    void Down(Vec2 p);
    void Move(Vec2 p);
    void Up(Vec2 p);
    RaycastResult FrontHit(Vec2 p);

    World& _world;
    float _dragThreshold = kDefaultDragThreshold;
    std::vector<Input> _queue, _handling;
    PointerEventData _pointer;
    Ref<GameObject> _clickTarget;
    bool _hasPosition = false;
    std::vector<RaycastResult> _hits;
};

}  // namespace engine
