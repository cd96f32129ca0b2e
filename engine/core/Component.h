#pragma once
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class FieldVisitor;
class GameObject;
class Routine;
class World;
struct RoutineHandle;

// Collects a component's callable methods by name, for authored hooks: animation clip events and
// button listeners written in content call a method by its name.
class MethodVisitor {
public:
    virtual ~MethodVisitor() = default;
    virtual void operator()(std::string_view name, const std::function<void()>& method) = 0;
};

// A behaviour attached to a scene object. The hooks below run on the main thread, in this order:
//
//  Wake        once, the first time the object is active in the hierarchy (at instantiate time if it
//              already is), whether or not the component is enabled. Managers wake first in the scene.
//  OnEnable    right after Wake, and each later time the component becomes enabled while its object is
//              active. Runs synchronously inside the SetActive/SetEnabled call that caused it, so a hook
//              may itself activate or deactivate objects (re-entrant calls are allowed).
//  Start       once, at the start of the first frame in which the component is enabled and active,
//              before its first Update.
//  FixedUpdate zero or more times per frame, once per fixed physics step of game time.
//  Update      every frame while enabled and active.
//  LateUpdate  every frame after routines and tweens have run.
//  OnDisable   synchronously when the component stops being enabled and active (children first when a
//              whole tree deactivates). Deactivating the object also stops this component's routines.
//  OnDestroy   at the end of the frame in which Destroy was asked, after OnDisable, children first;
//              only for components that have woken.
//  OnPause     when the application goes to the background (true) or comes back (false).
//  OnQuit      when the application quits, before the scene is torn down.
//  OnTextsChanged  when the language or the way numbers read changes, on active components.
class Component : public Object {
public:
    ~Component() override;

    virtual void Wake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The world steps only the components that have a pass: these defaults tell it, the first
    // time they run, that this component has none, and it is left out from then on. An override
    // need not (and should not) call them.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnPause(bool paused) { (void)paused; }
    virtual void OnQuit() {}
    // The words or the number notation on screen changed (World::TextsChanged): a component that
    // writes text from code writes it again.
    virtual void OnTextsChanged() {}

    // Authored fields, declared once: used to load templates, to check them, and by the driver.
    virtual void Fields(FieldVisitor& v) { (void)v; }
    // Methods callable by name from content.
    virtual void Methods(MethodVisitor& v) { (void)v; }
    // Calls the method of that name; false when the component has none.
    bool CallMethod(std::string_view name);

    GameObject* gameObject() const { return _gameObject; }
    World& world() const;
    const std::string& TypeName() const { return *_typeName; }

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsDestroying() const { return _destroyRequested; }
    // One of the UI components the interface walk reads (a UiComponent): told by a flag, as the
    // walk looks at every component of every object it draws, every frame.
    bool IsUiComponent() const { return _uiComponent; }

    // Routines run on the world's frame loop and belong to this component: they stop when its object
    // is deactivated or the component is destroyed. The first step happens on a later frame.
    RoutineHandle StartRoutine(std::unique_ptr<Routine> routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

protected:
    Component();
    void MarkAsUiComponent() { _uiComponent = true; }

private:
    friend class GameObject;
    friend class World;

    GameObject* _gameObject = nullptr;
    const std::string* _typeName = nullptr;
    bool _enabled = true;
    bool _woken = false;
    bool _enableDelivered = false;  // OnEnable ran without a matching OnDisable yet
    bool _started = false;
    bool _destroyRequested = false;
    // Creation order, which the per-pass lists keep.
    uint64_t _seq = 0;
    // Bit per pass (start, fixed, update, late): which passes it may have, and which lists hold it.
    uint8_t _passes = 0b1110;
    uint8_t _listed = 0;
    bool _destroyHooksRun = false;  // OnDestroy delivered; the memory goes at the end of the flush
    bool _gone = false;             // freed at the end of this flush round: leaves the world's lists
    bool _hadRoutines = false;
    bool _uiComponent = false;      // started a routine once: stopping its routines needs a look
};

}  // namespace engine
