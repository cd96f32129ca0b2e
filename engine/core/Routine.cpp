/*
 * Implements the routines that Routine.h declares: a delay, a per-step callback, a polled
 * condition and a wrapper that drives a C++ coroutine. Step receives the elapsed seconds by
 * reference, so a finished delay can hand back what it did not need. The coroutine wrapper keeps
 * no wait state of its own: the awaiters write the next wait into the promise, and Step resumes
 * the body once that wait is over.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

class DelayRoutine : public Routine {
public:
    DelayRoutine(float seconds, std::function<void()> fn, bool realTime)
        : _remaining(seconds), _fn(std::move(fn)), _real(realTime) {}
    bool Step(float& dt) override {
        // With 0.5 s left and a step of 0.75 s, _remaining becomes -0.25, so fn runs and dt goes
        // back as 0.25.
        _remaining -= dt;
        if (_remaining > 0) {
            dt = 0;
            return true;
        }
        dt = -_remaining;
        if (_fn) _fn();
        return false;
    }
    TimeBase Base() const override { return _real ? TimeBase::Real : TimeBase::Game; }

private:
    float _remaining;
    std::function<void()> _fn;
    bool _real;
};

class EveryFrameRoutine : public Routine {
public:
    EveryFrameRoutine(std::function<bool(float)> fn, bool realTime) : _fn(std::move(fn)), _real(realTime) {}
    bool Step(float& dt) override {
        float used = dt;
        dt = 0;
        return _fn(used);
    }
    TimeBase Base() const override { return _real ? TimeBase::Real : TimeBase::Game; }

private:
    std::function<bool(float)> _fn;
    bool _real;
};

class WaitUntilRoutine : public Routine {
public:
    WaitUntilRoutine(std::function<bool()> pred, std::function<void()> then)
        : _pred(std::move(pred)), _then(std::move(then)) {}
    bool Step(float& dt) override {
        dt = 0;
        if (!_pred()) return true;
        if (_then) _then();
        return false;
    }

private:
    std::function<bool()> _pred;
    std::function<void()> _then;
};

class CoRoutine : public Routine {
public:
    explicit CoRoutine(std::coroutine_handle<Co::promise_type> h) : _h(h) {}
    ~CoRoutine() override {
        if (_h) _h.destroy();
    }
    bool Step(float& dt) override {
        // Resuming a finished coroutine is undefined behaviour, so this test has to come before
        // the resume.
        if (!_h || _h.done()) return false;
        auto& p = _h.promise();
        switch (p.wait) {
            case Co::WaitKind::GameSeconds:
            case Co::WaitKind::RealSeconds:
                p.remaining -= dt;
                if (p.remaining > 0) {
                    dt = 0;
                    return true;
                }
                dt = -p.remaining;
                break;
            case Co::WaitKind::Until:
                if (!p.until()) return true;
                break;
            case Co::WaitKind::Frame:
            // None also covers the first step: the coroutine starts suspended, so its body begins
            // to run here.
            case Co::WaitKind::None:
                break;
        }
        // Cleared before the resume, because the body's next co_await fills these fields in again;
        // clearing them afterwards would erase the new wait.
        p.wait = Co::WaitKind::None;
        p.until = nullptr;
        _h.resume();
        // The promise stores an escaped exception instead of letting it leave resume(), so it is
        // logged here and ends this routine.
        if (p.error) {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& e) {
                Log::Error("routine failed: {}", e.what());
            } catch (...) {
                Log::Error("routine failed with an unknown error");
            }
            return false;
        }
        dt = 0;
        return !_h.done();
    }
    TimeBase Base() const override {
        return _h && _h.promise().wait == Co::WaitKind::RealSeconds ? TimeBase::Real : TimeBase::Game;
    }

private:
    std::coroutine_handle<Co::promise_type> _h;
};

}  // namespace

namespace Routines {
std::unique_ptr<Routine> Delay(float seconds, std::function<void()> fn, bool realTime) {
    return std::make_unique<DelayRoutine>(seconds, std::move(fn), realTime);
}
std::unique_ptr<Routine> EveryFrame(std::function<bool(float)> fn, bool realTime) {
    return std::make_unique<EveryFrameRoutine>(std::move(fn), realTime);
}
std::unique_ptr<Routine> WaitUntil(std::function<bool()> pred, std::function<void()> then) {
    return std::make_unique<WaitUntilRoutine>(std::move(pred), std::move(then));
}
}  // namespace Routines

// Release empties co, which leaves the coroutine frame with one owner; otherwise both destructors
// would destroy it.
std::unique_ptr<Routine> MakeRoutine(Co co) { return std::make_unique<CoRoutine>(co.Release()); }

}  // namespace engine
