#pragma once

namespace engine {

struct PointerEventData;

// Interfaces a component derives from (besides Component) to receive pointer events. The event
// system finds, from the front-most element under the pointer up through its parents, the first
// object with an active and enabled component of the needed kind and calls every such component
// on that object. See EventSystem for the order of events.

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};

// Sent to the object that took the press, wherever the pointer is released.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};

// A press and release on the same element, with no drag in between.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

// The drag target is the first object with a DragHandler above the pressed element, chosen at
// press time; begin and end go to that same object.
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace engine
