#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

namespace engine {

class Canvas;
class Graphic;

// One object under a screen point, as a UI ray cast reports it.
struct RaycastResult {
    GameObject* gameObject = nullptr;  // good until the end of the frame
    Graphic* graphic = nullptr;        // the graphic that was hit (the front one on that object)
    Canvas* canvas = nullptr;          // the sort-root canvas it was drawn by
    int sortingOrder = 0;
    int index = 0;                     // place in the list, 0 = front-most
    Vec2 screenPosition;
    Rect screenRect;
    bool IsValid() const { return gameObject != nullptr; }
};

// The pointer as the event handlers see it. Screen pixels, origin top-left, y down.
struct PointerEventData {
    Vec2 position;
    Vec2 delta;          // since the previous event
    Vec2 pressPosition;  // where the current press went down
    // The object that took the press (the first one up from the hit with a down or click
    // handler) and the one receiving the drag; empty when none.
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool pressed = false;   // the pointer is down
    bool dragging = false;  // a drag began in this press
    // A handler may mark the event as dealt with; reset before each delivery.
    bool used = false;
    void Use() { used = true; }
};

}  // namespace engine
