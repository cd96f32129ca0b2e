#pragma once
#include "engine/compat/Coroutine.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

// Which clock a routine or tween follows. Game time is real time times the time scale, so it stops
// while the scale is 0 (an advert on screen); real time does not.
enum class TimeBase { Game, Real };

// A piece of work resumed on later frames. Step advances it by `dt` seconds of its time base and
// returns whether it is still running; time it did not need is handed back in `dt`.
class Routine {
public:
    virtual ~Routine() = default;
    virtual bool Step(float& dt) = 0;
    // Asked before each step, so a routine may change clocks between waits.
    virtual TimeBase Base() const { return TimeBase::Game; }
};

// Names one started routine; empty when nothing was started.
struct RoutineHandle {
    uint64_t id = 0;
    ObjectId owner;
    bool IsValid() const { return id != 0; }
};

namespace Routines {

// Waits `seconds`, then calls `fn` once. Zero seconds still waits for the next step.
std::unique_ptr<Routine> Delay(float seconds, std::function<void()> fn, bool realTime = false);
// Calls `fn(dt)` each step until it returns false.
std::unique_ptr<Routine> EveryFrame(std::function<bool(float dt)> fn, bool realTime = false);
// Checks `pred` each step; when it holds, calls `then` and ends.
std::unique_ptr<Routine> WaitUntil(std::function<bool()> pred, std::function<void()> then);

}  // namespace Routines

// ---------------------------------------------------------------------------------------------
// Routines written as C++ coroutines:
//
//   engine::Co Blink(...) { for (;;) { Show(); co_await engine::Seconds(0.5f); Hide(); co_await engine::NextFrame(); } }
//   StartRoutine(engine::MakeRoutine(Blink(...)));
//
// A coroutine that is a member function may use `this`: the routine dies with its component.
// Beware of lambdas turned into coroutines: their captures die with the lambda object.
class Co {
public:
    enum class WaitKind { None, GameSeconds, RealSeconds, Frame, Until };
    struct promise_type {
        WaitKind wait = WaitKind::None;
        float remaining = 0;
        std::function<bool()> until;
        std::exception_ptr error;
        Co get_return_object() { return Co(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    explicit Co(std::coroutine_handle<promise_type> h) : _handle(h) {}
    Co(Co&& o) noexcept : _handle(o._handle) { o._handle = {}; }
    Co(const Co&) = delete;
    ~Co() {
        if (_handle) _handle.destroy();
    }
    std::coroutine_handle<promise_type> Release() {
        auto h = _handle;
        _handle = {};
        return h;
    }

private:
    std::coroutine_handle<promise_type> _handle;
};

struct Seconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Co::promise_type> h) const noexcept {
        h.promise().wait = Co::WaitKind::GameSeconds;
        h.promise().remaining = seconds;
    }
    void await_resume() const noexcept {}
};
struct RealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Co::promise_type> h) const noexcept {
        h.promise().wait = Co::WaitKind::RealSeconds;
        h.promise().remaining = seconds;
    }
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Co::promise_type> h) const noexcept {
        h.promise().wait = Co::WaitKind::Frame;
    }
    void await_resume() const noexcept {}
};
struct Until {
    std::function<bool()> pred;
    bool await_ready() const { return pred(); }
    void await_suspend(std::coroutine_handle<Co::promise_type> h) {
        h.promise().wait = Co::WaitKind::Until;
        h.promise().until = std::move(pred);
    }
    void await_resume() const noexcept {}
};

std::unique_ptr<Routine> MakeRoutine(Co co);

}  // namespace engine
