/*
 * Plays a controller's clips on an object and its children. A Step enters the default state if
 * none is current, takes at most one transition, advances time while firing the events it passes,
 * then writes the pose. Event methods and enable hooks run in the middle of this and may change
 * state, swap the controller or disable the animator, so _enterCount and the controller pointer
 * are compared after such calls to see whether the work in hand is still valid. Parameters set
 * between steps are read by the next one.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/Animators.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A looping clip much shorter than a frame at a high speed passes many loops in one step; past this
// many events the step skips ahead (with a warning) rather than stall the frame.
constexpr int kMaxEventsPerStep = 1000;

}  // namespace

void Animator::Wake() { EnsureLoaded(); }

void Animator::OnEnable() { world().Service<Animators>().Add(*this); }

// The service is looked up with a null test here, so disabling also works when the world has none.
void Animator::OnDisable() {
    if (auto* s = world().FindService<Animators>()) s->Remove(*this);
}

// Setting the path already loaded changes nothing: state, time and parameter values stay.
void Animator::SetController(const TemplateRef& path) {
    controller = path;
    EnsureLoaded();
}

// Loads when the path differs from the last one tried, so a change made straight to `controller`
// is picked up too. A failed path is not tried again until it changes, which keeps its error from
// being logged on every step.
bool Animator::EnsureLoaded() {
    if (_loadAttempted && _loadedPath == controller.path) return _controller != nullptr;
    _loadAttempted = true;
    _loadedPath = controller.path;
    _controller.reset();
    _values.clear();
    _bindings.clear();
    _bound.clear();
    // No state is current until Step enters the default one or Play names another.
    _state = -1;
    _time = 0;
    // Tells an Advance or Sample further up the call stack that its state is gone.
    ++_enterCount;
    // An empty path is normal while code builds the animator; Step reports it if it stays empty.
    if (controller.path.empty()) return false;
    std::string error;
    _controller = AnimatorController::Load(world(), controller.path, error);
    if (!_controller) {
        Log::Error("Animator on '{}' does nothing: {}", gameObject()->name(), error);
        return false;
    }
    // _values runs parallel to the controller's parameters and starts from their defaults;
    // _bindings and _bound run parallel to its states.
    for (const AnimatorParameter& p : _controller->parameters) _values.push_back({p.boolValue, p.intValue, p.floatValue});
    _bindings.resize(_controller->states.size());
    _bound.assign(_controller->states.size(), false);
    return true;
}

// Warns once per key for the life of the animator, since most callers would repeat the message
// each frame.
void Animator::Warn(const std::string& key, const std::string& message) const {
    if (_warned.insert(key).second) Log::Warn("Animator on '{}': {}", gameObject()->name(), message);
}

// Returns an index good for both parameters and _values, or -1 when the name is unknown or the
// type differs. Setters then do nothing and getters give false or 0.
int Animator::Parameter(std::string_view name, AnimatorParameterType wanted, bool triggerAsBool) const {
    // Without a controller the load error has been logged already; one per parameter would drown it.
    if (!_controller) return -1;
    const int i = _controller->FindParameter(name);
    if (i < 0) {
        Warn("parameter:" + std::string(name),
             fmt::format("controller '{}' has no parameter '{}'", _controller->path, name));
        return -1;
    }
    const AnimatorParameterType type = _controller->parameters[i].type;
    if (type != wanted && !(triggerAsBool && type == AnimatorParameterType::Trigger)) {
        Warn("parameter:" + std::string(name),
             fmt::format("parameter '{}' of '{}' is a {}, used here as a {}", name, _controller->path,
                         AnimatorParameterTypeName(type), AnimatorParameterTypeName(wanted)));
        return -1;
    }
    return i;
}

void Animator::SetBool(std::string_view name, bool value) {
    EnsureLoaded();
    if (int i = Parameter(name, AnimatorParameterType::Bool); i >= 0) _values[i].flag = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    EnsureLoaded();
    if (int i = Parameter(name, AnimatorParameterType::Int); i >= 0) _values[i].integer = value;
}

void Animator::SetFloat(std::string_view name, float value) {
    EnsureLoaded();
    if (int i = Parameter(name, AnimatorParameterType::Float); i >= 0) _values[i].number = value;
}

// The flag stays up until a transition that requires it is taken or ResetTrigger lowers it, so a
// trigger set too early waits for its moment.
void Animator::SetTrigger(std::string_view name) {
    EnsureLoaded();
    if (int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0) _values[i].flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
    EnsureLoaded();
    if (int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0) _values[i].flag = false;
}

// The getters are const and do not load: before the first load they return false or 0. A trigger
// may be read here as a bool, to see whether it is still pending.
bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Bool, true);
    return i >= 0 && _values[i].flag;
}

int Animator::GetInteger(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Int);
    return i >= 0 ? _values[i].integer : 0;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Float);
    return i >= 0 ? _values[i].number : 0.0f;
}

bool Animator::HasParameter(std::string_view name) const { return _controller && _controller->FindParameter(name) >= 0; }

// Enters at once without looking at transitions, and restarts a state that is already current. The
// pose and the events at the start time follow in the next Step.
bool Animator::Play(std::string_view state, float normalizedTime) {
    if (!EnsureLoaded()) return false;
    const int i = _controller->FindState(state);
    if (i < 0) {
        Warn("state:" + std::string(state), fmt::format("controller '{}' has no state '{}'", _controller->path, state));
        return false;
    }
    Enter(i, normalizedTime);
    return true;
}

// The reference points into the controller, so copy the name if the controller may be replaced
// while it is in use.
const std::string& Animator::currentStateName() const {
    static const std::string none;
    return _controller && _state >= 0 ? _controller->states[_state].name : none;
}

// Counts whole plays as well: 5 seconds into a 2-second clip is 2.5. It passes 1 on clips that do
// not loop too, because _time is not clamped.
float Animator::normalizedTime() const {
    if (!_controller || _state < 0) return 0;
    return static_cast<float>(_time / _controller->states[_state].clip->length);
}

const AnimationClip* Animator::currentClip() const {
    return _controller && _state >= 0 ? _controller->states[_state].clip.get() : nullptr;
}

// Clears just the marks; the next Sample of a state looks its children up again. Needed after
// children are added, replaced or renamed.
void Animator::Rebind() { std::fill(_bound.begin(), _bound.end(), false); }

// A negative or non-finite start becomes 0, while one above 1 is kept: 1.25 on a 2-second clip
// starts at 2.5 s.
void Animator::Enter(int state, float normalizedTime) {
    _state = state;
    if (!std::isfinite(normalizedTime) || normalizedTime < 0) normalizedTime = 0;
    _time = static_cast<double>(normalizedTime) * _controller->states[state].clip->length;
    // Inclusive: the events at the very start time belong to this entry.
    SeekEvents(_time, true);
    ++_enterCount;
}

// Places the cursor (_eventLoop, _eventIndex) on the next event to fire. Inclusive leaves an event
// exactly at `time` still to come; otherwise it counts as passed.
void Animator::SeekEvents(double time, bool inclusive) {
    const AnimatorState& st = _controller->states[_state];
    const auto& events = st.clip->events;
    const double length = st.clip->length;
    double local = time;
    _eventLoop = 0;
    if (st.loop) {
        _eventLoop = static_cast<int64_t>(std::floor(time / length));
        local = time - static_cast<double>(_eventLoop) * length;
    }
    auto before = [](const AnimationEvent& e, double t) { return e.time < t; };
    auto after = [](double t, const AnimationEvent& e) { return t < e.time; };
    auto it = inclusive ? std::lower_bound(events.begin(), events.end(), local, before)
                        : std::upper_bound(events.begin(), events.end(), local, after);
    _eventIndex = static_cast<size_t>(it - events.begin());
    // Past the last event of a loop, the next one is the first of the following loop. With length
    // 2, events at 0.5 and 1.5 and an exclusive seek to 5.5, the loop is 2 and the index runs off
    // the end, so the cursor becomes loop 3, index 0, due at 6.5.
    if (st.loop && _eventIndex == events.size()) {
        ++_eventLoop;
        _eventIndex = 0;
    }
}

// The offset is a fraction of the clip, handed to Enter as its normalized time: 0.25 starts a
// 2-second clip at 0.5 s.
float Animator::CycleOffset(int state) const {
    const int p = _controller->states[state].cycleOffsetParameter;
    return p >= 0 ? _values[p].number : 0.0f;
}

bool Animator::ConditionHolds(const AnimatorCondition& c) const {
    const Value& v = _values[c.parameter];
    // Used by the numeric modes alone; If and IfNot read the flag. A double holds any int exactly,
    // so Equals is reliable for integer parameters.
    const double x = _controller->parameters[c.parameter].type == AnimatorParameterType::Int ? v.integer : v.number;
    switch (c.mode) {
    case ConditionMode::If: return v.flag;
    case ConditionMode::IfNot: return !v.flag;
    case ConditionMode::Greater: return x > c.threshold;
    case ConditionMode::Less: return x < c.threshold;
    case ConditionMode::Equals: return x == c.threshold;
    case ConditionMode::NotEqual: return x != c.threshold;
    }
    return false;
}

// The order of the list is the priority: the first transition that fits is taken and the rest wait
// for the next step.
void Animator::EvaluateTransitions() {
    const float nt = normalizedTime();
    for (const AnimatorTransition& t : _controller->transitions) {
        if (t.from == AnimatorTransition::kAny) {
            if (t.to == _state && !t.canTransitionToSelf) continue;
        } else if (t.from != _state) {
            continue;
        }
        // Measured against total time, not the place within a loop: an exit time of 0.9 stays met
        // from 0.9 on, and 2 means after two full plays.
        if (t.hasExitTime && nt < t.exitTime) continue;
        // With no conditions this is true, so such a transition depends on its exit time alone, or
        // is taken at once if it has none.
        if (!std::all_of(t.conditions.begin(), t.conditions.end(), [&](auto& c) { return ConditionHolds(c); }))
            continue;
        // Only the transition taken uses up its triggers; the others stay pending.
        for (const AnimatorCondition& c : t.conditions)
            if (c.mode == ConditionMode::If && _controller->parameters[c.parameter].type == AnimatorParameterType::Trigger)
                _values[c.parameter].flag = false;
        Enter(t.to, CycleOffset(t.to));
        return;
    }
}

float Animator::EffectiveSpeed() {
    const AnimatorState& st = _controller->states[_state];
    float k = speed * st.speed;
    if (st.speedParameter >= 0) k *= _values[st.speedParameter].number;
    if (std::isfinite(k) && k >= 0) return k;
    // Clips do not play backwards: their events would have to fire in reverse.
    Warn("#speed", fmt::format("playback speed {} of state '{}' is not a number of at least 0; holding still", k,
                               st.name));
    return 0;
}

// Fires the events up to and including the target time in order, then sets the time. With length
// 2, one event at 0.5 and a looping step from 1.9 to 4.9, it fires at 2.5 and 4.5. A step of zero
// seconds still fires events at the time just entered.
void Animator::Advance(double seconds) {
    // The event methods may swap the controller; keep this one (and its clips) alive meanwhile.
    const std::shared_ptr<const AnimatorController> keep = _controller;
    const AnimatorState& st = keep->states[_state];
    const AnimationClip& clip = *st.clip;
    const double target = _time + seconds;
    const uint64_t entered = _enterCount;
    int fired = 0;
    while (!clip.events.empty() && _eventIndex < clip.events.size()) {
        const AnimationEvent& ev = clip.events[_eventIndex];
        const double at = static_cast<double>(_eventLoop) * clip.length + ev.time;
        if (at > target) break;
        if (++fired > kMaxEventsPerStep) {
            Warn("#events", fmt::format("state '{}' passed more than {} events in one step; the rest were skipped",
                                        st.name, kMaxEventsPerStep));
            // Counts everything up to the target as passed, so the skipped events do not come back
            // in the next step.
            SeekEvents(target, false);
            break;
        }
        // Move the cursor first: the method may disable us, and the next step must not fire it again.
        if (++_eventIndex == clip.events.size() && st.loop) {
            _eventIndex = 0;
            ++_eventLoop;
        }
        // The method called should see normalizedTime() at its event, not at the start of the
        // step. The maximum keeps rounding from moving time backwards.
        _time = std::max(_time, at);
        Fire(clip, ev);
        // After a state change _time belongs to the new state and must not be overwritten with
        // this target. If the animator was only disabled, it stays at the event and the remaining
        // ones fire once it runs again.
        if (_enterCount != entered || _controller != keep || !IsActiveAndEnabled()) return;
    }
    _time = target;
}

// Calls the method on every component that has it, not just the first. The outer event is put back
// afterwards, so that a nested call leaves the right one current for the method still running.
void Animator::Fire(const AnimationClip& clip, const AnimationEvent& event) {
    const AnimationEvent* outer = _firing;
    _firing = &event;
    bool handled = false;
    GameObject* go = gameObject();
    // By index: a method may add components to this object (they are only removed at frame end).
    for (size_t i = 0; i < go->componentCount(); ++i) {
        Component* c = go->component(i);
        if (!c->IsDestroying() && c->CallMethod(event.method)) handled = true;
    }
    _firing = outer;
    if (!handled && world().Service<Animators>().FirstTime("method:" + event.method))
        Log::Warn("animation event '{}' at {}s of clip '{}' on '{}': no component of the object has that method",
                  event.method, event.time, clip.path, go->name());
}

void Animator::Bind(int state) {
    const AnimationClip& clip = *_controller->states[state].clip;
    std::vector<Ref<GameObject>> targets;
    targets.reserve(clip.tracks.size());
    for (const AnimationTrack& track : clip.tracks) {
        GameObject* target = gameObject()->Find(track.path);
        if (!target)
            Warn("#track:" + clip.path + ":" + track.path,
                 fmt::format("clip '{}' animates '{}', which is not a child of the object", clip.path, track.path));
        // A missing child is stored as null to keep targets and tracks on the same index; Sample
        // passes over it.
        targets.emplace_back(target);
    }
    _bindings[state] = std::move(targets);
    _bound[state] = true;
}

void Animator::Sample() {
    if (!_bound[_state]) Bind(_state);
    const std::shared_ptr<const AnimatorController> keep = _controller;
    const AnimatorState& st = keep->states[_state];
    const AnimationClip& clip = *st.clip;
    // A loop wraps and a single play holds its end: at 5.5 s a 2-second clip is sampled at 1.5
    // when looping and at 2 otherwise.
    const double t = st.loop ? std::fmod(_time, static_cast<double>(clip.length)) : std::min<double>(_time, clip.length);
    const uint64_t entered = _enterCount;
    const int state = _state;
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        GameObject* target = _bindings[state][i].Get();
        if (!target) continue;
        const AnimationTrack& track = clip.tracks[i];
        // _bindings is indexed afresh on each pass, so the test after Apply must come before the
        // next track: a swapped controller has replaced that list.
        track.Apply(*target, track.Sample(static_cast<float>(t)));
        // Activation runs enable hooks, which may swap the controller or rebind under us.
        if (_enterCount != entered || _controller != keep || !_bound[state]) return;
    }
}

void Animator::Step(float deltaTime) {
    if (!EnsureLoaded()) {
        if (controller.path.empty()) Warn("#controller", "no controller is set; the animator does nothing");
        return;
    }
    if (_state < 0) Enter(_controller->defaultState, CycleOffset(_controller->defaultState));
    // Before Advance, so the new state's speed applies to this step and its start events fire in
    // it.
    EvaluateTransitions();
    Advance(static_cast<double>(std::max(0.0f, deltaTime)) * EffectiveSpeed());
    // Tested again because event methods may have dropped the controller, left no state or
    // disabled the animator. If one of them called Play, this shows the first pose of the new
    // state.
    if (_controller && _state >= 0 && IsActiveAndEnabled()) Sample();
}

}  // namespace engine
