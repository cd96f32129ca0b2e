/*
 * Connects a component to the world that runs it: enabling, routines and frame passes are handed
 * on to World, reached through the owning object. Without an owner, the passes and the stop calls
 * do nothing and SetEnabled only records the flag, but world() and StartRoutine need one.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

World& Component::world() const {
    return _gameObject->world();
}

void Component::FixedUpdate() {
    if (_gameObject) world().DropPass(*this, World::kFixedPass);
}
void Component::Update() {
    if (_gameObject) world().DropPass(*this, World::kUpdatePass);
}
void Component::LateUpdate() {
    if (_gameObject) world().DropPass(*this, World::kLatePass);
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // Set before the world is called, so a hook that calls SetEnabled again with the same value
    // returns at once.
    _enabled = enabled;
    // What the interface draws depends on which of its components are on, even on an inactive
    // object (it counts once the object is active again).
    if (_uiComponent && _gameObject) world().NoteSceneChange();
    if (!_gameObject || !_gameObject->activeInHierarchy()) return;
    if (enabled)
        world().WakeAndEnable(*this);
    else
        world().DisableComponent(*this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->activeInHierarchy();
}

bool Component::CallMethod(std::string_view name) {
    struct Finder : MethodVisitor {
        std::string_view wanted;
        bool found = false;
        void operator()(std::string_view n, const std::function<void()>& m) override {
            // The visitor cannot stop the walk, so the flag keeps a second method of the same name
            // from running too.
            if (!found && n == wanted) {
                found = true;
                m();
            }
        }
    } finder;
    finder.wanted = name;
    Methods(finder);
    return finder.found;
}

RoutineHandle Component::StartRoutine(std::unique_ptr<Routine> routine) {
    return world().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (_gameObject) world().StopRoutine(handle);
}

void Component::StopAllRoutines() {
    if (_gameObject) world().StopRoutinesOf(*this);
}

}  // namespace engine
