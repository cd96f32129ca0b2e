/*
 * Runs a world of game objects: it creates and attaches them, delivers the components' lifecycle
 * hooks, steps routines and takes destroyed things down. Hooks can change the world at nearly any
 * moment, so changes are deferred: new components and routines wait in pending lists, destruction
 * only marks and queues ids, and stale pass entries stay until a compaction. Frame ties this
 * together: it merges what is pending, advances the clock, runs the start, fixed, update and late
 * passes, then renders and flushes. The flushes and the compaction assert that no pass is running.
 * Pass lists stay sorted by creation number, which both the insertion and the frame's cut-off rely
 * on.
 */
#include "engine/core/World.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <unordered_set>

namespace engine {
namespace {

// Returned by reference so that the constructor and destructor can assign through it; the local
// static exists from the first call, whatever the start-up order of other statics.
World*& CurrentWorld() {
    static World* current = nullptr;
    return current;
}

// The fixed step never runs more than this many times in one frame, so a slow frame cannot snowball.
constexpr int kMaxFixedStepsPerFrame = 8;

// Compares from the last name upwards, so the object may have more ancestors than there are parts:
// {"Body", "Head"} matches any Head whose parent is Body. Running out of parents first is a
// mismatch.
bool PathEndsWith(const GameObject& o, const std::vector<std::string_view>& parts) {
    const GameObject* cur = &o;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!cur || cur->name() != *it) return false;
        cur = cur->parent();
    }
    return true;
}

// Depth first, the object before its children, first match wins. An inactive or dying object hides
// its whole subtree, even if a deeper name would match.
const GameObject* FindTail(const GameObject& o, const std::vector<std::string_view>& parts) {
    if (!o.activeSelf() || o.IsDestroying()) return nullptr;
    if (PathEndsWith(o, parts)) return &o;
    for (size_t i = 0; i < o.childCount(); ++i)
        if (const GameObject* f = FindTail(*o.child(i), parts)) return f;
    return nullptr;
}

}  // namespace

World::World() {
    // SIZE_MAX means the pass is not running; ListInPasses tests for it before it moves a cursor.
    for (size_t& cursor : _passCursor) cursor = SIZE_MAX;
    // Remembered so that the destructor can hand the current world back when worlds are nested.
    _previousCurrent = CurrentWorld();
    CurrentWorld() = this;
    RegisterEngine(_registry);
}

World::~World() {
    // Destroy only marks and queues, so _roots does not change under this loop. The flush then
    // runs the hooks while the services still exist; clearing the services first would take them
    // away from OnDestroy.
    for (auto& r : _roots) Destroy(r.get());
    FlushDestroys();
    _routines.clear();
    _pendingRoutines.clear();
    _serviceOrder.clear();
    _services.clear();
    _serviceSlots.clear();
    if (CurrentWorld() == this) CurrentWorld() = _previousCurrent;
}

// The counter is shared by all worlds, so a slot number is handed out once per process, not once
// per world.
size_t World::NextServiceSlot() {
    static size_t next = 0;
    return next++;
}

World* World::Current() {
    return CurrentWorld();
}

// The returned pointer is not owning: the object belongs to its parent's child list, or to _roots
// without a parent.
GameObject* World::CreateObject(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> o(new GameObject(*this, std::move(name)));
    GameObject* raw = o.get();
    Adopt(std::move(o), parent);
    return raw;
}

std::unique_ptr<GameObject> World::NewDetached(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
}

void World::Adopt(std::unique_ptr<GameObject> object, GameObject* parent) {
    GameObject* o = object.get();
    o->_parent = parent;
    o->WorldMoved();
    if (parent) {
        parent->_children.push_back(std::move(object));
    } else {
        // Set here on roots only. DestroyNow climbs to the topmost ancestor and reads this flag to
        // tell whether a tree is still in the world.
        o->_attached = true;
        _roots.push_back(std::move(object));
    }
    o->RefreshActiveInHierarchy();
    NoteSceneChange();
}

// Hands ownership to the caller, or returns null if the object is not in the list it should be in.
// Dropping the result frees the object.
std::unique_ptr<GameObject> World::Detach(GameObject& object) {
    auto& list = object._parent ? object._parent->_children : _roots;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &object) {
            // Moved out before the erase, which would otherwise delete the object along with its
            // slot.
            std::unique_ptr<GameObject> owned = std::move(*it);
            list.erase(it);
            object._parent = nullptr;
            object.WorldMoved();
            object._attached = false;
            object.RefreshActiveInHierarchy();
            NoteSceneChange();
            return owned;
        }
    return nullptr;
}

// The number records creation order and is never reused. The component waits in the pending list
// so that _components does not grow while a pass runs; FlushPending merges it.
void World::Track(Component& c) {
    c._seq = _nextSeq++;
    _pendingComponents.push_back(&c);
}

void World::ListInPasses(Component& c) {
    for (uint8_t p = 0; p < kPassCount; ++p) {
        const uint8_t bit = uint8_t(1u << p);
        // Skips a pass that already lists the component, so there are no duplicates. The start
        // pass takes whatever has not started; the others go by the component's own pass bits.
        if ((c._listed & bit) || (p == kStartPass ? c._started : !(c._passes & bit))) continue;
        c._listed |= bit;
        auto& list = _passLists[p];
        // The usual case: the newest component goes at the end and the order holds without a
        // search.
        if (list.empty() || list.back()->_seq < c._seq) {
            list.push_back(&c);
            continue;
        }
        // An older component enabled again: back to its place in creation order. One inserted
        // before the pass being run is behind it, as it would have been in a walk of every component.
        auto at = std::upper_bound(list.begin(), list.end(), c._seq,
                                   [](uint64_t seq, const Component* o) { return seq < o->_seq; });
        const size_t index = static_cast<size_t>(at - list.begin());
        list.insert(at, &c);
        // Keeps the cursor on the component now running. With the cursor at 3 and an insertion at
        // 2, that component moves to 4 and so does the cursor; otherwise it would run twice. An
        // idle cursor must stay SIZE_MAX, as an increment would wrap it to 0.
        if (_passCursor[p] != SIZE_MAX && index <= _passCursor[p]) ++_passCursor[p];
    }
}

// Clears only the bit. The entry stays listed until CompactPassLists, because removing it here
// could shift a list that is being walked.
void World::DropPass(Component& c, Pass pass) {
    c._passes &= uint8_t(~(1u << pass));
    _passListsDirty = true;
}

void World::CompactPassLists() {
    assert(!IsIterating());
    _passListsDirty = false;
    for (uint8_t p = 0; p < kPassCount; ++p) {
        const uint8_t bit = uint8_t(1u << p);
        std::erase_if(_passLists[p], [&](Component* c) {
            const bool keep = !c->_destroyHooksRun && !c->_destroyRequested && c->_enableDelivered &&
                              (p == kStartPass ? !c->_started : (c->_passes & bit) != 0);
            // Cleared together with the entry, or ListInPasses would take the component for listed
            // and never add it back when it is enabled again.
            if (!keep) c->_listed &= uint8_t(~bit);
            return !keep;
        });
    }
}

// Wake runs once in a component's life, and also for a disabled one; OnEnable additionally needs
// it enabled under an active object. Both flags are set before their hook, so a nested call from
// inside the hook does not deliver it twice.
void World::WakeAndEnable(Component& c) {
    if (c._destroyRequested) return;
    if (!c._woken) {
        c._woken = true;
        c.Wake();
    }
    // A component that destroyed itself while waking (a duplicate singleton) is never enabled.
    if (c._enabled && !c._enableDelivered && !c._destroyRequested && c._gameObject->activeInHierarchy()) {
        c._enableDelivered = true;
        ListInPasses(c);
        c.OnEnable();
    }
}

// OnDisable is delivered only to match an earlier OnEnable, so repeated calls do nothing. The pass
// entries go at the next compaction.
void World::DisableComponent(Component& c) {
    if (!c._enableDelivered) return;
    c._enableDelivered = false;
    _passListsDirty = true;
    c.OnDisable();
}

void World::ActivateTree(GameObject& o) {
    // Hooks may deactivate, reparent or destroy what we walk: re-check before every step and walk
    // the children through ids, so nothing stale is touched.
    for (size_t i = 0; i < o._components.size(); ++i) {
        if (!o.activeInHierarchy()) return;
        WakeAndEnable(*o._components[i]);
    }
    std::vector<ObjectId> kids;
    kids.reserve(o._children.size());
    for (auto& ch : o._children) kids.push_back(ch->Id());
    for (ObjectId id : kids) {
        auto* ch = static_cast<GameObject*>(Object::Resolve(id));
        if (!ch || ch->_parent != &o || !ch->_activeSelf) continue;
        if (!o.activeInHierarchy()) return;
        ActivateTree(*ch);
    }
}

// Wakes several trees as one group: components are gathered across all roots and sorted by type,
// so a type early in the wake order wakes before others even if it sits deeper or in a later root.
void World::ActivateTreesOrdered(const std::vector<GameObject*>& roots) {
    std::vector<Component*> all;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        for (auto& c : o._components) all.push_back(c.get());
        for (auto& ch : o._children)
            if (ch->_activeSelf) collect(*ch);
    };
    for (GameObject* r : roots)
        if (r->activeInHierarchy()) collect(*r);
    // The position in the wake order, with unlisted types last: for {"Game", "Hud"}, Game is 0,
    // Hud is 1 and everything else is 2. The stable sort keeps tree order among equals.
    auto rank = [this](const Component* c) {
        auto it = std::find(_wakeOrder.begin(), _wakeOrder.end(), c->TypeName());
        return it == _wakeOrder.end() ? _wakeOrder.size() : static_cast<size_t>(it - _wakeOrder.begin());
    };
    std::stable_sort(all.begin(), all.end(),
                     [&](const Component* a, const Component* b) { return rank(a) < rank(b); });
    // Ids rather than pointers, since a hook may free a component further down the list; Resolve
    // then gives null and it is skipped.
    std::vector<ObjectId> ids;
    for (Component* c : all) ids.push_back(c->Id());
    for (ObjectId id : ids) {
        auto* c = static_cast<Component*>(Object::Resolve(id));
        if (c && c->_gameObject->activeInHierarchy()) WakeAndEnable(*c);
    }
    // Anything a hook added meanwhile under an active object still gets its hooks.
    std::vector<ObjectId> rootIds;
    for (GameObject* r : roots) rootIds.push_back(r->Id());
    for (ObjectId id : rootIds)
        if (auto* r = static_cast<GameObject*>(Object::Resolve(id)); r && r->activeInHierarchy())
            ActivateTree(*r);
}

// Frees a tree without running any hooks. The world's lists hold plain pointers, so the components
// are flagged and taken out of them before the memory goes.
void World::DiscardDetached(std::unique_ptr<GameObject> object) {
    if (!object) return;
    std::function<void(GameObject&)> collect = [&](GameObject& g) {
        for (auto& c : g._components) c->_gone = true;
        for (auto& ch : g._children) collect(*ch);
    };
    collect(*object);
    auto isGone = [](const Component* c) { return c->_gone; };
    std::erase_if(_components, isGone);
    std::erase_if(_pendingComponents, isGone);
    for (auto& list : _passLists) std::erase_if(list, isGone);
    object.reset();
}

// Expects the object to be inactive already. Children go before the object's own components, the
// reverse of ActivateTree, and the walk stops as soon as a hook has made the object active again.
void World::DeactivateTree(GameObject& o) {
    std::vector<ObjectId> kids;
    kids.reserve(o._children.size());
    for (auto& ch : o._children) kids.push_back(ch->Id());
    for (ObjectId id : kids) {
        auto* ch = static_cast<GameObject*>(Object::Resolve(id));
        if (!ch || ch->_parent != &o || !ch->_activeSelf) continue;
        if (o.activeInHierarchy()) return;
        DeactivateTree(*ch);
    }
    for (size_t i = 0; i < o._components.size(); ++i) {
        if (o.activeInHierarchy()) return;
        Component& c = *o._components[i];
        // Done for every component, not just enabled ones: a routine needs an active object, not
        // an enabled owner.
        StopRoutinesOf(c);
        DisableComponent(c);
    }
}

// Marks the whole subtree but queues only its top, as the flush takes the rest down with it. The
// mark makes a second call do nothing. The object stays in memory until FlushDestroys.
void World::Destroy(GameObject* object) {
    if (!object || object->_destroyRequested) return;
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o._destroyRequested = true;
        for (auto& c : o._components) c->_destroyRequested = true;
        for (auto& ch : o._children) mark(*ch);
    };
    mark(*object);
    _destroyQueue.push_back(object->Id());
    // Walks skip what is being destroyed from now on, not only once it is gone.
    NoteSceneChange();
}

void World::Destroy(Component* component) {
    if (!component || component->_destroyRequested) return;
    component->_destroyRequested = true;
    _destroyQueue.push_back(component->Id());
    if (component->IsUiComponent()) NoteSceneChange();
}

GameObject* World::Find(std::string_view path) const {
    if (path.starts_with("**/")) {
        std::vector<std::string_view> parts;
        std::string_view rest = path.substr(3);
        while (!rest.empty()) {
            const size_t slash = rest.find('/');
            parts.push_back(rest.substr(0, slash));
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        }
        if (parts.empty()) return nullptr;
        for (auto& r : _roots)
            if (const GameObject* f = FindTail(*r, parts)) return const_cast<GameObject*>(f);
        return nullptr;
    }
    // A plain path starts at a root, and inactive roots count here. The first live root with the
    // name decides: if the rest of the path fails there, a second root of the same name is not
    // tried.
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (auto& r : _roots)
        if (r->name() == first && !r->_destroyRequested)
            return slash == std::string_view::npos ? r.get() : r->Find(path.substr(slash + 1));
    return nullptr;
}

// An inactive or dying owner gets an empty handle, which StopRoutine ignores. A routine started
// during a pass is first stepped in the next frame, after FlushPending has merged it.
RoutineHandle World::StartRoutine(Component& owner, std::unique_ptr<Routine> routine) {
    if (!routine) return {};
    if (!owner._gameObject || !owner._gameObject->activeInHierarchy() || owner._destroyRequested) {
        Log::Warn("routine not started: '{}' on '{}' is inactive", owner.TypeName(),
                  owner._gameObject ? owner._gameObject->name() : "?");
        return {};
    }
    RoutineHandle h{_nextRoutineId++, owner.Id()};
    owner._hadRoutines = true;
    _pendingRoutines.push_back({h.id, owner.Id(), std::move(routine)});
    return h;
}

void World::StopRoutine(const RoutineHandle& handle) {
    if (!handle.IsValid()) return;
    // Only marked, never erased, because a routine may stop itself or others while StepRoutines is
    // walking the list. Both lists are searched since a new routine may still be pending.
    for (auto* list : {&_routines, &_pendingRoutines})
        for (auto& e : *list)
            if (e.id == handle.id) e.dead = true;
}

void World::StopRoutinesOf(const Component& owner) {
    // Most components never run a routine; looking through every routine for each of them would
    // make destroying many things at once cost their number times the routines'.
    if (!owner._hadRoutines) return;
    const ObjectId id = owner.Id();
    for (auto* list : {&_routines, &_pendingRoutines})
        for (auto& e : *list)
            if (e.owner == id) e.dead = true;
}

size_t World::routineCount() const {
    size_t n = 0;
    for (auto* list : {&_routines, &_pendingRoutines})
        for (auto& e : *list) n += e.dead ? 0 : 1;
    return n;
}

void World::StepRoutines() {
    // New routines wait in _pendingRoutines, so this list does not move while routines run.
    const size_t n = _routines.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = _routines[i];
        if (e.dead) continue;
        auto* owner = static_cast<Component*>(Object::Resolve(e.owner));
        // Deactivating the owner's object ends its routines for good; they do not resume when it
        // becomes active again.
        if (!owner || owner->_destroyRequested || !owner->_gameObject->activeInHierarchy()) {
            e.dead = true;
            continue;
        }
        // Real-time routines keep advancing when timeScale is 0, while the others then get steps
        // of 0 seconds.
        float dt = e.routine->Base() == TimeBase::Real ? time.unscaledDeltaTime : time.deltaTime;
        if (!e.routine->Step(dt)) _routines[i].dead = true;
    }
    std::erase_if(_routines, [](const RoutineEntry& e) { return e.dead; });
}

template <typename Hook>
void World::RunPass(Pass pass, uint64_t seqLimit, Hook&& hook) {
    // Hooks may enable older components, which ListInPasses inserts before the cursor and
    // accounts for; nothing is removed from a list while it is being walked.
    auto& list = _passLists[pass];
    // A reference, not a copy: ListInPasses shifts this very cursor when it inserts before it.
    size_t& i = _passCursor[pass];
    for (i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        // The list is sorted by creation number, so everything after this one is too new as well.
        if (c->_seq >= seqLimit) break;
        hook(*c);
    }
    i = SIZE_MAX;
}

void World::Frame(float realDeltaSeconds) {
    FlushPending();
    // A stall of 2 s counts as 1/3 s with the default cap, and a negative delta as 0. std::clamp
    // requires maximumDeltaTime not to be below 0.
    const float unscaled = std::clamp(realDeltaSeconds, 0.0f, time.maximumDeltaTime);
    time.unscaledDeltaTime = unscaled;
    time.deltaTime = unscaled * time.timeScale;
    time.unscaledTime += unscaled;
    time.time += time.deltaTime;
    ++time.frameCount;

    for (size_t i = 0; i < _serviceOrder.size(); ++i) _serviceOrder[i]->EarlyUpdate(*this);

    // Up to the matching decrement, hooks and routines run and the lists may only grow in their
    // prepared ways; flushing waits until after it.
    ++_iterating;
    // Components created from here on join the passes next frame, as if the lists were snapshots.
    const uint64_t limit = _nextSeq;
    RunPass(kStartPass, limit, [this](Component& c) {
        if (c._started || c._destroyRequested || !c.IsActiveAndEnabled()) return;
        // Set before Start so it cannot run twice. The component then joins the later passes of
        // this same frame; one enabled after this pass waits for Start until the next frame.
        c._started = true;
        _passListsDirty = true;
        c.Start();
    });
    // Asked again before each call, since an earlier hook in the same pass may have disabled or
    // destroyed the component.
    auto running = [](Component& c) { return c._started && !c._destroyRequested && c.IsActiveAndEnabled(); };
    if (time.fixedDeltaTime > 0) {
        time.fixedAccumulator += time.deltaTime;
        int steps = 0;
        // With a step of 0.02 and a frame of 0.05, two steps run and about 0.01 carries over to
        // the next frame.
        while (time.fixedAccumulator >= time.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
            time.fixedAccumulator -= time.fixedDeltaTime;
            ++steps;
            RunPass(kFixedPass, limit, [&](Component& c) {
                if (running(c)) c.FixedUpdate();
            });
        }
        // At the cap the leftover time is dropped instead of owed: a frame of 1/3 s would need 16
        // steps, runs 8 and forgets the rest.
        if (steps == kMaxFixedStepsPerFrame) time.fixedAccumulator = 0;
    }
    RunPass(kUpdatePass, limit, [&](Component& c) {
        if (running(c)) c.Update();
    });
    // After Update and before LateUpdate, so late hooks see what the routines changed in this
    // frame.
    StepRoutines();
    for (size_t i = 0; i < _serviceOrder.size(); ++i) _serviceOrder[i]->AfterRoutines(*this);
    RunPass(kLatePass, limit, [&](Component& c) {
        if (running(c)) c.LateUpdate();
    });
    --_iterating;

    for (size_t i = 0; i < _serviceOrder.size(); ++i) _serviceOrder[i]->Render(*this);
    // Rendering comes first, so objects destroyed in this frame are still in memory for it.
    // Destroying before merging keeps dead pending components from entering _components.
    FlushDestroys();
    FlushPending();
    if (_passListsDirty) CompactPassLists();
    for (size_t i = 0; i < _serviceOrder.size(); ++i) _serviceOrder[i]->EndOfFrame(*this);
}

// Records the state and tells the components; Frame does not read the flag. The flush lets newly
// created components hear it too, and means this must not be called during a pass.
void World::Pause(bool paused) {
    _paused = paused;
    FlushPending();
    std::vector<ObjectId> ids;
    for (Component* c : _components) ids.push_back(c->Id());
    for (ObjectId id : ids) {
        auto* c = static_cast<Component*>(Object::Resolve(id));
        // _enabled is not checked, so disabled components are told as well, provided they have
        // woken and their object is active.
        if (c && c->_woken && !c->_destroyRequested && c->_gameObject->activeInHierarchy())
            c->OnPause(paused);
    }
}

// Works over a list of ids like Pause, since a hook may create or destroy components while the
// news goes round.
void World::TextsChanged() {
    FlushPending();
    std::vector<ObjectId> ids;
    for (Component* c : _components) ids.push_back(c->Id());
    for (ObjectId id : ids) {
        auto* c = static_cast<Component*>(Object::Resolve(id));
        if (c && c->_woken && !c->_destroyRequested && c->_gameObject->activeInHierarchy())
            c->OnTextsChanged();
    }
}

void World::Quit() {
    if (_quitting) return;
    // Set before any hook, so a component that calls Quit from OnQuit does not start it again. All
    // OnQuit calls finish before the first object is destroyed.
    _quitting = true;
    FlushPending();
    std::vector<ObjectId> ids;
    for (Component* c : _components) ids.push_back(c->Id());
    for (ObjectId id : ids) {
        auto* c = static_cast<Component*>(Object::Resolve(id));
        if (c && c->_woken && !c->_destroyRequested && c->_gameObject->activeInHierarchy()) c->OnQuit();
    }
    for (auto& r : _roots) Destroy(r.get());
    FlushDestroys();
}

void World::FlushPending() {
    assert(!IsIterating());
    if (!_pendingComponents.empty()) {
        _components.insert(_components.end(), _pendingComponents.begin(), _pendingComponents.end());
        _pendingComponents.clear();
    }
    if (!_pendingRoutines.empty()) {
        // Routines stopped before their first step are dropped here. Ids move along with the
        // entries, so handles stay valid.
        for (auto& e : _pendingRoutines)
            if (!e.dead) _routines.push_back(std::move(e));
        _pendingRoutines.clear();
    }
}

// Children before parents. The flag keeps OnDestroy to one call per component, and a component
// that never woke gets none.
void World::RunDestroyHooks(GameObject& o) {
    for (auto& ch : o._children) RunDestroyHooks(*ch);
    for (auto& c : o._components) {
        if (c->_destroyHooksRun) continue;
        c->_destroyHooksRun = true;
        StopRoutinesOf(*c);
        if (c->_woken) c->OnDestroy();
    }
}

void World::DestroyNow(GameObject& o, std::vector<Component*>& gone,
                       std::vector<std::unique_ptr<GameObject>>& freed) {
    // Already taken down with an ancestor destroyed earlier in this flush.
    const GameObject* top = &o;
    while (top->_parent) top = top->_parent;
    // The tree may still resolve, because the flush holds detached trees until its round ends.
    if (!top->_attached) return;
    // Switched off first so that OnDisable comes before OnDestroy. In an object that is already
    // inactive this step is skipped.
    if (o._activeSelf && o.activeInHierarchy()) {
        o._activeSelf = false;
        o.RefreshActiveInHierarchy();
        DeactivateTree(o);
    }
    RunDestroyHooks(o);
    std::function<void(GameObject&)> collect = [&](GameObject& g) {
        for (auto& c : g._components) {
            c->_gone = true;
            gone.push_back(c.get());
        }
        for (auto& ch : g._children) collect(*ch);
    };
    // Gathered after the hooks, so components they added to the tree are taken out of the world's
    // lists too.
    collect(o);
    freed.push_back(Detach(o));
}

void World::FlushDestroys() {
    assert(!IsIterating());
    // Destroy hooks may ask for more destruction; keep going until the queue stays empty. Each round
    // runs every hook first, then takes the dead out of the lists in one pass and frees them, so
    // destroying many objects at once costs one walk of the lists, not one per object.
    while (!_destroyQueue.empty()) {
        std::vector<ObjectId> batch;
        // The swap leaves an empty queue, so requests made by hooks collect for the next round
        // instead of growing the batch being walked.
        batch.swap(_destroyQueue);
        std::vector<Component*> gone;  // each marked _gone: membership is a flag, not a lookup
        std::vector<std::unique_ptr<GameObject>> freed;
        std::vector<Component*> loose;  // components destroyed on their own
        for (ObjectId id : batch) {
            Object* ob = Object::Resolve(id);
            if (!ob) continue;
            if (auto* go = dynamic_cast<GameObject*>(ob)) {
                DestroyNow(*go, gone, freed);
            } else if (auto* c = dynamic_cast<Component*>(ob)) {
                // Already handled through its object earlier in this batch.
                if (c->_destroyHooksRun || c->_gone) continue;
                StopRoutinesOf(*c);
                DisableComponent(*c);
                c->_destroyHooksRun = true;
                if (c->_woken) c->OnDestroy();
                c->_gone = true;
                gone.push_back(c);
                loose.push_back(c);
            }
        }
        if (!gone.empty()) {
            auto isGone = [](const Component* c) { return c->_gone; };
            // Reads the flag through each pointer, so it has to happen before anything is freed
            // below.
            std::erase_if(_components, isGone);
            std::erase_if(_pendingComponents, isGone);
            for (auto& list : _passLists) std::erase_if(list, isGone);
            _passListsDirty = true;
        }
        // Erasing the owning pointer frees the component. This must come before freed.clear(),
        // since its object may be in a tree detached in this round.
        for (Component* c : loose) {
            auto& list = c->_gameObject->_components;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        freed.clear();
    }
    std::erase_if(_routines, [](const RoutineEntry& e) { return e.dead; });
}

}  // namespace engine
