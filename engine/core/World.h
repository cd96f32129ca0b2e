#pragma once
#include "engine/core/Clock.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Component;
class GameObject;
class World;

// An engine service living in a world (tweens, physics, UI events, rendering). Its hooks run at
// fixed points of the frame; services are stepped in the order they were created.
class WorldService {
public:
    virtual ~WorldService() = default;
    virtual void EarlyUpdate(World&) {}    // input and UI events, before Start and Update
    virtual void AfterRoutines(World&) {}  // tweens
    virtual void Render(World&) {}
    virtual void EndOfFrame(World&) {}  // after deferred destroys
};

// The scene and its frame loop. One thread. Each Frame():
//   1. time advances (real delta capped, game delta = real × time scale)
//   2. services' EarlyUpdate (input, UI events)
//   3. Start of components that became enabled since the last frame
//   4. FixedUpdate, once per fixed step of game time
//   5. Update
//   6. routines (each on its own clock)
//   7. services' AfterRoutines (tweens)
//   8. LateUpdate
//   9. services' Render
//  10. deferred destroys, then newly created components and routines join the lists
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world created last and still alive; game code reaches the engine through it.
    static World* Current();

    Time time;
    // The screen in pixels (the window's logical size, or the headless frame's).
    struct Screen {
        int width = 624;
        int height = 1344;
    } screen;
    Clock& clock() { return _clock; }
    Random& random() { return _random; }
    ComponentRegistry& registry() { return _registry; }
    // Folder that template paths are resolved against.
    const std::string& contentRoot() const { return _contentRoot; }
    void SetContentRoot(std::string root) { _contentRoot = std::move(root); }

    // A new active object, a root when `parent` is null. Hooks of components added later run at once.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Destruction is deferred to the end of the frame; references read empty afterwards.
    void Destroy(GameObject* object);
    void Destroy(Component* component);

    size_t rootCount() const { return _roots.size(); }
    GameObject* root(size_t i) const { return _roots[i].get(); }
    // "A/B/C" from the roots, or "**/B/C" for the first active object whose path ends that way.
    GameObject* Find(std::string_view path) const;

    // The execution order of Wake: types listed here wake first, in this order, when a scene loads.
    void SetWakeOrder(std::vector<std::string> typeNames) { _wakeOrder = std::move(typeNames); }
    const std::vector<std::string>& wakeOrder() const { return _wakeOrder; }

    void Frame(float realDeltaSeconds);
    // The application goes to (true) or returns from (false) the background.
    void Pause(bool paused);
    // The language or the number notation changed: every woken component on an active object hears
    // OnTextsChanged, so every text on screen changes in the same frame.
    void TextsChanged();
    bool paused() const { return _paused; }
    // Quit hooks, then the scene is torn down (disable and destroy hooks run).
    void Quit();
    bool quitting() const { return _quitting; }

    template <typename T>
    T& Service() {
        const size_t slot = ServiceSlot<T>();
        if (slot < _serviceSlots.size() && _serviceSlots[slot]) return static_cast<T&>(*_serviceSlots[slot]);
        auto s = std::make_unique<T>(*this);
        T& ref = *s;
        _serviceOrder.push_back(s.get());
        if (slot >= _serviceSlots.size()) _serviceSlots.resize(slot + 1, nullptr);
        _serviceSlots[slot] = s.get();
        _services.emplace(std::type_index(typeid(T)), std::move(s));
        return ref;
    }
    template <typename T>
    T* FindService() const {
        const size_t slot = ServiceSlot<T>();
        return slot < _serviceSlots.size() ? static_cast<T*>(_serviceSlots[slot]) : nullptr;
    }

    // A number that changes whenever an object is activated, deactivated, moved in the hierarchy,
    // reordered among its siblings or asked to be destroyed, an interface component is added,
    // enabled, disabled or destroyed, or something calls NoteSceneChange: caches of what the scene
    // looks like (layouts, the interface's draw list) compare it instead of re-reading the scene
    // every frame.
    uint64_t sceneVersion() const { return _sceneVersion; }
    void NoteSceneChange() { ++_sceneVersion; }

    // The per-frame passes, each with its own list of the components that have it.
    enum Pass : uint8_t { kStartPass = 0, kFixedPass = 1, kUpdatePass = 2, kLatePass = 3, kPassCount = 4 };
    // Leaves `c` out of that pass from now on (its type does nothing there).
    void DropPass(Component& c, Pass pass);

    // Used by components; see Component::StartRoutine.
    RoutineHandle StartRoutine(Component& owner, std::unique_ptr<Routine> routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutinesOf(const Component& owner);
    size_t routineCount() const;

    // --- used by GameObject and the template loader ---
    void ActivateTree(GameObject& object);
    void DeactivateTree(GameObject& object);
    void WakeAndEnable(Component& c);
    void DisableComponent(Component& c);
    void Adopt(std::unique_ptr<GameObject> object, GameObject* parent);
    std::unique_ptr<GameObject> Detach(GameObject& object);
    std::unique_ptr<GameObject> NewDetached(std::string name);
    void Track(Component& c);
    // Wakes the trees with the types of the wake order first (scene loading).
    void ActivateTreesOrdered(const std::vector<GameObject*>& roots);
    // Frees a tree that was built but never joined the scene (a template that failed to load).
    void DiscardDetached(std::unique_ptr<GameObject> object);

private:
    struct RoutineEntry {
        uint64_t id;
        ObjectId owner;
        std::unique_ptr<Routine> routine;
        bool dead = false;
    };
    void StepRoutines();
    void FlushDestroys();
    void FlushPending();
    void DestroyNow(GameObject& object, std::vector<Component*>& gone,
                    std::vector<std::unique_ptr<GameObject>>& freed);
    void RunDestroyHooks(GameObject& object);
    void ListInPasses(Component& c);
    void CompactPassLists();
    template <typename Hook>
    void RunPass(Pass pass, uint64_t seqLimit, Hook&& hook);
    bool IsIterating() const { return _iterating > 0; }

    Clock _clock;
    Random _random;
    ComponentRegistry _registry;
    std::string _contentRoot;
    std::vector<std::string> _wakeOrder;

    std::vector<std::unique_ptr<GameObject>> _roots;
    std::vector<Component*> _components;         // every live component, in creation order
    std::vector<Component*> _pendingComponents;  // created since the last flush
    std::vector<ObjectId> _destroyQueue;
    std::vector<RoutineEntry> _routines;
    std::vector<RoutineEntry> _pendingRoutines;
    uint64_t _nextRoutineId = 1;
    uint64_t _nextSeq = 1;
    uint64_t _sceneVersion = 0;
    // Components that have a pass and may be running, in creation order. Entries that stopped
    // running (disabled, destroyed, started) stay until the next compaction outside the passes.
    std::vector<Component*> _passLists[kPassCount];
    size_t _passCursor[kPassCount] = {};
    bool _passListsDirty = false;
    int _iterating = 0;

    std::unordered_map<std::type_index, std::unique_ptr<WorldService>> _services;
    std::vector<WorldService*> _serviceOrder;
    // The same services by a small number each type draws once: looked up many times a frame, a
    // type's name is too slow a key.
    std::vector<WorldService*> _serviceSlots;
    static size_t NextServiceSlot();
    template <typename T>
    static size_t ServiceSlot() {
        static const size_t slot = NextServiceSlot();
        return slot;
    }

    bool _paused = false;
    bool _quitting = false;
    World* _previousCurrent = nullptr;
};

}  // namespace engine
