#pragma once
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {

class Sequence;
class Tweens;

// What a looping tween does at the end of each loop: jump back to the start, play backwards, or
// carry on from where it ended (each loop adds end − start once more).
enum class LoopType { Restart, Yoyo, Incremental };

// Eases a value from its start (read when the tween begins, after its delay) to an end over a
// duration, then completes. Settings are fluent and meant to be given right after creation, before
// the first step:
//
//   tween::Scale(go, 1.2f, 0.3f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo).OnComplete(...);
//
// Callbacks run on the main thread inside the tweens' step and may start or kill tweens. A tween
// with a target (SetTarget; object tweens target their object) checks it before every step and
// before touching its value: once the target is destroyed or being destroyed, the tween ends
// quietly, with no callback at all, so no callback reaches a dead component.
//
// A Tween lives in the world's `Tweens` service; keep a TweenHandle, not a reference, across frames.
class Tween : public Routine {
public:
    ~Tween() override;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // --- settings ---
    // The default is OutQuad (Linear for punches, shakes and sequences). See EaseValue for the
    // meaning of the two numbers.
    Tween& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0);
    // By name ("OutCubic"); an unknown name is logged and the current ease kept.
    Tween& SetEase(std::string_view name);
    // Seconds of the tween's time base before it begins; only once, not before every loop.
    Tween& SetDelay(float seconds);
    // `count` plays in all; 0 counts as 1; any negative count loops forever (such a tween never
    // completes by itself; inside a sequence it plays once).
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    Tween& SetTimeBase(TimeBase base);
    // Real time goes on while the time scale is 0 (an advert, a pause menu).
    Tween& SetUnscaled(bool unscaled = true) {
        return SetTimeBase(unscaled ? TimeBase::Real : TimeBase::Game);
    }
    // An object or component the tween belongs to (null: none). KillTweensOf finds it by this.
    Tween& SetTarget(const Object* target);
    // The end given at creation is an offset from the start value (punches and shakes always are).
    Tween& SetRelative(bool relative = true);
    Tween& OnStart(std::function<void()> fn);   // once, when it begins after its delay
    Tween& OnUpdate(std::function<void()> fn);  // after each change of the value
    Tween& OnComplete(
        std::function<void()> fn);            // when it reaches its end (in a looping sequence, each loop)
    Tween& OnKill(std::function<void()> fn);  // once, when it ends by completing or being killed

    // --- playing ---
    // Advances by `dt` seconds of its time base; false once it has ended. Time past the end is handed
    // back in `dt`.
    bool Step(float& dt) override;
    TimeBase Base() const override { return _timeBase; }
    // Ends the tween. With `complete`, it first jumps to its end value (an endless loop: the end of
    // the current loop) and fires OnComplete, once. OnKill follows either way.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    // --- state ---
    uint64_t id() const { return _id; }
    TweenHandle Handle() const { return {_id}; }
    operator TweenHandle() const { return Handle(); }
    bool IsActive() const { return !_ended; }
    bool IsComplete() const { return _completed; }
    float duration() const { return _duration; }
    float delay() const { return _delay; }
    int loops() const { return _loops; }
    LoopType loopType() const { return _loopType; }
    Ease ease() const { return _ease; }
    ObjectId target() const { return _target; }
    // Seconds played since it began (delay excluded, loops included).
    float elapsed() const { return _elapsed; }
    // One loop times the number of loops; infinity for an endless loop; 0 for a zero duration, which
    // completes on its first step whatever its loops.
    float PlayLength() const;

protected:
    explicit Tween(float duration);

    // Reads the start values; called once, when the tween begins.
    virtual void Capture() {}
    // Writes the value for eased progress `eased` within loop `cycle` (0 first). `forward` says
    // whether the value is moving from start to end.
    virtual void Apply(float eased, int cycle, bool forward) = 0;
    bool relative() const { return _relative; }
    // How many times an Incremental tween has to shift its start and end for `cycle`.
    int IncrementalShift(int cycle) const { return _loopType == LoopType::Incremental ? cycle : 0; }
    void SetDuration(float seconds);

private:
    friend class Sequence;
    friend class Tweens;
    enum class TargetKind : uint8_t { None, Object, GameObject, Component };

    // Plays to `time` (seconds after the delay) and fires the callbacks that crosses.
    void Goto(float time, bool forward);
    void Land(int cycle, float t, bool forward, bool reachesEnd);
    void Begin();
    void End(bool quiet);
    bool TargetAlive() const;

    // Sequences reach into their children for these.
    virtual void OnEnded(bool quiet) { (void)quiet; }
    virtual void OnChildEnded() {}
    virtual Tween* FindById(uint64_t id) { return id == _id ? this : nullptr; }
    virtual int KillOf(ObjectId target, bool complete);
    virtual bool HasLiveTweenOf(ObjectId target) const;

    uint64_t _id;
    float _duration = 0;
    float _delay = 0;
    float _delayLeft = 0;
    float _elapsed = 0;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    Ease _ease = Ease::OutQuad;
    float _overshoot = kDefaultOvershoot;
    float _period = 0;
    TimeBase _timeBase = TimeBase::Game;
    ObjectId _target;
    TargetKind _targetKind = TargetKind::None;
    bool _relative = false;
    bool _begun = false;
    bool _stepped = false;
    bool _completed = false;
    bool _ended = false;
    bool _killing = false;
    Tweens* _service = nullptr;
    Tween* _parent = nullptr;  // the sequence holding it
    std::function<void()> _onStart, _onUpdate, _onComplete, _onKill;
};

}  // namespace engine
