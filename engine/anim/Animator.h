#pragma once
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

class GameObject;

// Plays a controller's state machine on its object: parameters drive transitions between states,
// each state plays a clip that key-frames child transforms and calls methods at event times.
//
// One step (each frame, on game time, after Update and routines, by the Animators service):
//   1. the first time, the default state is entered;
//   2. transitions are evaluated once, in file order; the first that holds is taken (an instant
//      switch, starting the state at its cycle offset) and consumes the triggers it tested;
//   3. the clip advances by deltaTime × speed × the state's speed × its speed parameter, and every
//      event passed is called in time order, each exactly once (once per loop for looping clips;
//      events at a state's start time fire on the first step in it);
//   4. the tracks are sampled and written into their targets.
//
// An event calls CallMethod(method) on every component of this object that has the method, in
// component order. The callee may read the event's argument through firingEvent(), and may change
// parameters, Play another state or disable the animator: the remaining events of the step are then
// left for later (or dropped, when the state changed).
//
// Disabling the component or deactivating its object pauses it where it is.
class Animator : public Component {
public:
    TemplateRef controller;  // content path of the controller file ("Animators/Hero")
    float speed = 1;         // playback speed of everything this animator plays

    void Fields(FieldVisitor& v) override {
        v("controller", controller);
        v("speed", speed);
    }
    void Wake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Swaps to another controller at once: parameters go back to their defaults and the new
    // default state is entered on the next step. Errors are logged; the animator then does nothing.
    void SetController(const TemplateRef& path);
    // The loaded controller, or null when it is missing or broken.
    const AnimatorController* controllerData() const { return _controller.get(); }

    // Parameters by name. An unknown name or a parameter of another kind logs one warning per name
    // and changes nothing; getters then answer false or 0. GetBool also reads a pending trigger.
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Jumps to a state at a normalised time (0 = its start, 1 = one full play); its events from that
    // time on fire from the next step. False (with a warning) for an unknown state.
    bool Play(std::string_view state, float normalizedTime = 0);
    // "" before the first step or without a controller.
    const std::string& currentStateName() const;
    bool IsInState(std::string_view state) const { return _state >= 0 && currentStateName() == state; }
    // Time in the current state over its clip's length; keeps growing past 1 (2.5 = halfway through
    // the third loop), so exit times above 1 wait for several plays.
    float normalizedTime() const;
    const AnimationClip* currentClip() const;

    // Track paths are resolved the first time a state plays; call this after the children they name
    // were replaced or renamed so the tracks find the new ones.
    void Rebind();

    // One step of `deltaTime` game seconds. The Animators service calls it each frame.
    void Step(float deltaTime);

    // The event being delivered, for the duration of its method calls; null otherwise.
    const AnimationEvent* firingEvent() const { return _firing; }

private:
    struct Value {
        bool flag = false;
        int integer = 0;
        float number = 0;
    };

    bool EnsureLoaded();
    int Parameter(std::string_view name, AnimatorParameterType wanted, bool triggerAsBool = false) const;
    // Logs `message` the first time `key` is seen by this animator.
    void Warn(const std::string& key, const std::string& message) const;
    void Enter(int state, float normalizedTime);
    float CycleOffset(int state) const;
    bool ConditionHolds(const AnimatorCondition& c) const;
    void EvaluateTransitions();
    float EffectiveSpeed();
    void Advance(double seconds);
    void SeekEvents(double time, bool inclusive);
    void Fire(const AnimationClip& clip, const AnimationEvent& event);
    void Bind(int state);
    void Sample();

    std::shared_ptr<const AnimatorController> _controller;
    std::string _loadedPath;
    bool _loadAttempted = false;
    std::vector<Value> _values;

    int _state = -1;
    double _time = 0;          // seconds in the current state, not wrapped by loops
    int64_t _eventLoop = 0;    // the next event to fire: its loop...
    size_t _eventIndex = 0;    // ...and its index in the clip's events
    uint64_t _enterCount = 0;  // changes whenever a state is entered, so a step notices a Play made by an event
    const AnimationEvent* _firing = nullptr;

    std::vector<std::vector<Ref<GameObject>>> _bindings;  // per state, per track
    std::vector<bool> _bound;

    mutable std::unordered_set<std::string> _warned;
};

}  // namespace engine
