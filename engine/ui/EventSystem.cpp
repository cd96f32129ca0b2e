/*
 * Turns queued pointer input into calls on handler components. Each event is hit-tested against
 * the sorted canvases, and the front hit's parent chain is searched for the nearest object with a
 * handler of the needed kind. Down, Move and Up share one pointer record that remembers the
 * pressed object and the drag target between events. Handlers may destroy objects or queue more
 * input at any point, so targets are held as ids or refs and looked up again before use.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiService.h"
#include "engine/ui/UiWalk.h"

#include <algorithm>

namespace engine {
namespace {

template <typename H>
bool HasHandler(const GameObject& o) {
    for (size_t i = 0; i < o.componentCount(); ++i) {
        Component* c = o.component(i);
        if (!c->IsDestroying() && c->IsActiveAndEnabled() && dynamic_cast<H*>(c)) return true;
    }
    return false;
}

// The search includes `start` itself, and a null start gives null, so callers can pass the result
// of a missed ray cast.
template <typename H>
GameObject* FindHandlerObject(GameObject* start) {
    for (GameObject* o = start; o; o = o->parent())
        if (HasHandler<H>(*o)) return o;
    return nullptr;
}

// Calls every live handler of that kind on `o`. A handler may deactivate or destroy things; each
// component is checked again just before its call.
template <typename H, typename Call>
void Execute(GameObject* o, PointerEventData& e, Call call) {
    if (!o) return;
    // The id is taken up front because a handler may destroy `o`: it is resolved before each look
    // at the component list, and the count is read afresh each time round.
    const ObjectId id = o->Id();
    for (size_t i = 0; Object::Resolve(id) && i < o->componentCount(); ++i) {
        Component* c = o->component(i);
        if (c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
        if (H* h = dynamic_cast<H*>(c)) {
            // Cleared before each call, so a handler does not see the flag left by the one before
            // it.
            e.used = false;
            call(*h);
        }
    }
}

// Collects hits during a canvas walk, at most one per object.
struct HitCollector {
    Vec2 point;
    Canvas* canvas;
    std::vector<RaycastResult>& out;

    void Visit(GameObject& o, const UiState& s, const UiWalk::ObjectInfo& info) {
        if (!s.blocksRaycasts || !s.rect.Contains(point) || !s.clip.Contains(point)) return;
        // Counts down so that the last graphic on the object is tried first; the first one to
        // accept the point ends the search.
        for (int i = info.graphicCount; i-- > 0;) {
            Graphic* g = info.graphics[i];
            if (!g->raycastTarget || !g->HitTest(point, s)) continue;
            RaycastResult r;
            r.gameObject = &o;
            r.graphic = g;
            r.canvas = canvas;
            r.sortingOrder = canvas->sortingOrder;
            r.screenPosition = point;
            r.screenRect = s.rect;
            out.push_back(r);
            return;
        }
    }
    void EnterClip(const UiState&) {}
    void LeaveClip() {}
};

}  // namespace

EventSystem::EventSystem(World& world) : _world(world) {}

void EventSystem::InjectPointer(PointerAction action, Vec2 screenPx) { _queue.push_back({action, screenPx}); }

void EventSystem::ProcessInput() {
    if (_queue.empty()) return;
    // Hit tests depend on element rects, so pending layouts are settled before the first event of
    // the batch.
    _world.Service<UiService>().UpdateLayouts();
    // Handlers may inject more input: that waits for the next round, never reshuffles this one.
    _handling.swap(_queue);
    for (const Input& in : _handling) {
        switch (in.action) {
            case PointerAction::Down: Down(in.position); break;
            case PointerAction::Move: Move(in.position); break;
            case PointerAction::Up: Up(in.position); break;
        }
    }
    // The emptied vector is swapped in as the queue next time, which reuses its storage.
    _handling.clear();
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) {
    results.clear();
    const auto& canvases = _world.Service<UiService>().SortedCanvases();
    // Canvases are sorted back to front, so they are walked from the last. Only the hits of the
    // current canvas are then reversed: a front canvas drawing b1 over a back one drawing a1, a2
    // gives b1, a2, a1.
    for (size_t k = canvases.size(); k-- > 0;) {
        Canvas* canvas = canvases[k];
        const size_t first = results.size();
        HitCollector collector{data.position, canvas, results};
        UiWalk::WalkCanvas(*canvas, collector);
        // The walk goes in drawing order; what is drawn last is in front.
        std::reverse(results.begin() + static_cast<std::ptrdiff_t>(first), results.end());
    }
    for (size_t i = 0; i < results.size(); ++i) results[i].index = static_cast<int>(i);
}

void EventSystem::RaycastAll(Vec2 screenPx, std::vector<RaycastResult>& results) {
    PointerEventData data;
    data.position = screenPx;
    RaycastAll(data, results);
}

// Before the first handled event there is no position to test, so the answer is false.
bool EventSystem::IsPointerOverUI() { return _hasPosition && IsPointerOverUI(_pointer.position); }

bool EventSystem::IsPointerOverUI(Vec2 screenPx) {
    RaycastAll(screenPx, _hits);
    return !_hits.empty();
}

// Returns a copy, because `_hits` is scratch that a handler overwrites by calling IsPointerOverUI.
RaycastResult EventSystem::FrontHit(Vec2 p) {
    RaycastAll(p, _hits);
    return _hits.empty() ? RaycastResult{} : _hits.front();
}

void EventSystem::Down(Vec2 p) {
    // The old press ends at its last known position, before the fields below are overwritten and
    // its target is lost.
    if (_pointer.pressed) Up(_pointer.position);
    _hasPosition = true;
    PointerEventData& e = _pointer;
    e.delta = {};
    e.position = e.pressPosition = p;
    e.pressed = true;
    e.dragging = false;
    e.pointerCurrentRaycast = e.pointerPressRaycast = FrontHit(p);
    GameObject* hit = e.pointerCurrentRaycast.gameObject;
    GameObject* downTarget = FindHandlerObject<PointerDownHandler>(hit);
    GameObject* clickTarget = FindHandlerObject<PointerClickHandler>(hit);
    // An object with only a click handler still counts as the pressed one when nothing takes the
    // down event.
    e.pointerPress = downTarget ? downTarget : clickTarget;
    _clickTarget = clickTarget;
    e.pointerDrag.Reset();
    // A down handler may destroy the hit object. Its id then no longer resolves and the press has
    // no drag target.
    const ObjectId hitId = hit ? hit->Id() : ObjectId{};
    Execute<PointerDownHandler>(downTarget, e, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
    // Chosen after the down handlers: a hold button switches its scroll view off right there.
    if (auto* still = static_cast<GameObject*>(Object::Resolve(hitId))) e.pointerDrag = FindHandlerObject<DragHandler>(still);
}

void EventSystem::Move(Vec2 p) {
    PointerEventData& e = _pointer;
    e.delta = p - e.position;
    e.position = p;
    _hasPosition = true;
    if (!e.pressed) return;
    e.pointerCurrentRaycast = FrontHit(p);
    GameObject* drag = e.pointerDrag.Get();
    // Measured in a straight line from the press point, not along the path. With a threshold of 8,
    // an offset of (5, 6) is about 7.8 and stays a press, while (6, 6) is about 8.5 and starts the
    // drag.
    if (!e.dragging && drag && (p - e.pressPosition).Length() >= _dragThreshold) {
        e.dragging = true;
        // Forgotten for the rest of the press, so bringing the pointer back to the element does
        // not click it.
        _clickTarget.Reset();
        // The drag takes the press over: a different pressed object is released now.
        if (GameObject* press = e.pointerPress.Get(); press && press != drag) {
            Execute<PointerUpHandler>(press, e, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
            e.pointerPress.Reset();
        }
        // The ref is read again here because the up handler above may have destroyed the drag
        // target.
        Execute<BeginDragHandler>(e.pointerDrag.Get(), e, [&](BeginDragHandler& h) { h.OnBeginDrag(e); });
    }
    // Not an else branch: the move that starts a drag sends OnBeginDrag and then OnDrag. A move to
    // the same position sends no OnDrag.
    if (e.dragging && (e.delta.x != 0 || e.delta.y != 0))
        Execute<DragHandler>(e.pointerDrag.Get(), e, [&](DragHandler& h) { h.OnDrag(e); });
}

void EventSystem::Up(Vec2 p) {
    PointerEventData& e = _pointer;
    if (!e.pressed) {
        e.delta = p - e.position;
        e.position = p;
        _hasPosition = true;
        return;
    }
    // A release away from the last drag position finishes the drag there first.
    if (e.dragging && p != e.position) Move(p);
    // Zero when the Move above has just run. A press that never became a drag does not pass
    // through Move here, so a release far away does not start one.
    e.delta = p - e.position;
    e.position = p;
    e.pointerCurrentRaycast = FrontHit(p);
    Execute<PointerUpHandler>(e.pointerPress.Get(), e, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
    if (!e.dragging) {
        GameObject* under = FindHandlerObject<PointerClickHandler>(e.pointerCurrentRaycast.gameObject);
        // Compares handler objects rather than graphics, so pressing a button's label and
        // releasing on its background still clicks. The null test matters because a destroyed
        // click target also reads as null.
        if (under && under == _clickTarget.Get())
            Execute<PointerClickHandler>(under, e, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
    } else {
        Execute<EndDragHandler>(e.pointerDrag.Get(), e, [&](EndDragHandler& h) { h.OnEndDrag(e); });
    }
    // Reset only after the handlers have run, so they still see the press and drag as they were.
    e.pressed = false;
    e.dragging = false;
    e.pointerPress.Reset();
    e.pointerDrag.Reset();
    _clickTarget.Reset();
}

}  // namespace engine
