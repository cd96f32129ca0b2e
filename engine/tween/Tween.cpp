/*
 * Runs a tween's clock, loops, callbacks and ending, leaving the value itself to Capture and
 * Apply. Step uses up the delay, adds to the elapsed time and calls Goto, which begins the tween
 * if needed and splits the time into a loop and a progress. Land then eases that progress, applies
 * it and fires the callbacks. A Sequence skips Step and calls Goto on its children directly.
 * Callbacks may end the tween at any of these stages, so _ended is read again after them.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Process-wide, so a handle kept from one world never names a tween of another.
uint64_t NextTweenId() {
    static uint64_t next = 0;
    // Counting up first makes 1 the first id, so 0 is not handed out.
    return ++next;
}

float NonNegative(float seconds) {
    return seconds > 0 ? seconds : 0;
}  // NaN reads as 0

}  // namespace

Tween::Tween(float duration) : _id(NextTweenId()), _duration(NonNegative(duration)) {}

Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    _ease = ease;
    _overshoot = overshootOrAmplitude;
    _period = period;
    return *this;
}

Tween& Tween::SetEase(std::string_view name) {
    Ease e;
    // Passes on the two numbers already set, which the other overload would otherwise reset to its
    // defaults.
    if (ParseEase(name, e)) return SetEase(e, _overshoot, _period);
    Log::Warn("tween: unknown ease '{}', keeping {}", name, EaseName(_ease));
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (_stepped) {
        Log::Warn("tween: delay set after the tween started; ignored");
        return *this;
    }
    // _delayLeft is counted down by Step, while _delay stays whole for a sequence to place the
    // tween by.
    _delay = _delayLeft = NonNegative(seconds);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    _loops = count < 0 ? -1 : std::max(count, 1);
    _loopType = type;
    return *this;
}

Tween& Tween::SetTimeBase(TimeBase base) {
    _timeBase = base;
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    // Kept as an id, not a pointer, so TargetAlive can find out that the object is gone.
    _target = target ? target->Id() : ObjectId{};
    // Remember the kind once, so the check at every step needs no dynamic_cast.
    if (!target)
        _targetKind = TargetKind::None;
    else if (dynamic_cast<const GameObject*>(target))
        _targetKind = TargetKind::GameObject;
    else if (dynamic_cast<const Component*>(target))
        _targetKind = TargetKind::Component;
    else
        _targetKind = TargetKind::Object;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    _relative = relative;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    _onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    _onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    _onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    _onKill = std::move(fn);
    return *this;
}

void Tween::SetDuration(float seconds) {
    _duration = NonNegative(seconds);
}

float Tween::PlayLength() const {
    // Tested before the loops, so an endless tween of zero duration has length 0 and can complete.
    if (_duration <= 0) return 0;
    if (_loops < 0) return std::numeric_limits<float>::infinity();
    return _duration * static_cast<float>(_loops);
}

bool Tween::TargetAlive() const {
    if (_targetKind == TargetKind::None) return true;
    Object* o = Object::Resolve(_target);
    if (!o) return false;
    // Destruction waits for the end of the frame; a target on its way out already counts as gone.
    switch (_targetKind) {
        case TargetKind::GameObject:
            return !static_cast<GameObject*>(o)->IsDestroying();
        case TargetKind::Component:
            return !static_cast<Component*>(o)->IsDestroying();
        default:
            return true;
    }
}

bool Tween::Step(float& dt) {
    if (_ended) return false;
    _stepped = true;
    if (!TargetAlive()) {
        End(true);
        return false;
    }
    // Written this way round so that NaN becomes 0 as well as negative steps.
    if (!(dt > 0)) dt = 0;
    if (_delayLeft > 0) {
        if (dt < _delayLeft) {
            _delayLeft -= dt;
            dt = 0;
            return true;
        }
        dt -= _delayLeft;
        _delayLeft = 0;
    }
    const float length = PlayLength();
    float to = _elapsed + dt;
    dt = 0;
    if (to >= length) {
        dt = to - length;
        to = length;
    }
    Goto(to, true);
    if (_completed && !_ended) End(false);
    return !_ended;
}

void Tween::Begin() {
    // Set first, so an OnStart that completes the tween does not begin it a second time.
    _begun = true;
    Capture();
    if (_onStart) _onStart();
}

void Tween::Goto(float time, bool forward) {
    if (_ended) return;
    if (!_begun) {
        Begin();
        if (_ended) return;
    }
    // Read after Begin, because a sequence's Capture may lengthen its duration.
    const float length = PlayLength();
    time = std::clamp(time, 0.0f, length);
    _elapsed = time;
    if (_duration <= 0) {
        // No time to ease over: the value sits at whichever end it is being played towards.
        Land(0, forward ? 1.0f : 0.0f, forward, forward);
    } else if (time >= length) {
        // Names the last loop outright: 3 loops of 0.5 at time 1.5 would otherwise divide to loop
        // 3, one past the last.
        Land(_loops - 1, 1, forward, forward);
    } else {
        // With a duration of 0.5, time 1.2 is loop 2 at progress 0.4.
        const int cycle = static_cast<int>(std::floor(time / _duration));
        const float t = std::clamp((time - static_cast<float>(cycle) * _duration) / _duration, 0.0f, 1.0f);
        Land(cycle, t, forward, false);
    }
}

void Tween::Land(int cycle, float t, bool forward, bool reachesEnd) {
    const bool backwards = _loopType == LoopType::Yoyo && cycle % 2 == 1;
    // A Yoyo loop going back mirrors the progress before easing, so it retraces the same curve: t
    // = 0.25 reads the ease at 0.75.
    const float eased = EaseValue(_ease, backwards ? 1 - t : t, _overshoot, _period);
    Apply(eased, cycle, backwards ? !forward : forward);
    if (_ended) return;
    if (_onUpdate) {
        _onUpdate();
        if (_ended) return;
    }
    if (reachesEnd) {
        if (!_completed) {
            // Set before the callback, so completing the tween again from inside OnComplete does
            // not fire it twice.
            _completed = true;
            if (_onComplete) _onComplete();
        }
    } else if (!forward) {
        _completed = false;  // rewound by a looping sequence: it will complete again
    }
}

void Tween::Kill(bool complete) {
    if (_ended || _killing) return;
    // Completing below runs callbacks; a Kill from one of them returns at once and this call
    // finishes the job.
    _killing = true;
    const bool alive = TargetAlive();
    if (complete && alive && !_completed) {
        // An endless tween has no end to go to, so it lands on the end of its current loop. An
        // infinite length also means _duration is above 0, so the division holds.
        if (PlayLength() == std::numeric_limits<float>::infinity()) {
            if (!_begun) Begin();
            const int cycle = static_cast<int>(std::floor(_elapsed / _duration));
            if (!_ended) Land(cycle, 1, true, true);
        } else {
            Goto(PlayLength(), true);
        }
    }
    End(!alive);
}

void Tween::End(bool quiet) {
    if (_ended) return;
    // Set before anything is notified, so calls coming back in here stop at the check above.
    // Children end first, then OnKill fires, and the parent hears last.
    _ended = true;
    OnEnded(quiet);
    if (!quiet && _onKill) _onKill();
    if (_parent) _parent->OnChildEnded();
}

int Tween::KillOf(ObjectId target, bool complete) {
    if (_ended || _target != target) return 0;
    Kill(complete);
    return 1;
}

bool Tween::HasLiveTweenOf(ObjectId target) const {
    return !_ended && _target == target;
}

}  // namespace engine
