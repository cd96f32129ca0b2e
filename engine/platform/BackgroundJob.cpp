/*
 * Runs one callable once, on its own thread or, in builds without threads, inside the owner's
 * first Poll or Wait. The owner and the worker share State: `started` is touched by the owner
 * alone, while `done` carries the finish across.
 */
#include "engine/platform/BackgroundJob.h"

#include <atomic>

// A browser build without thread support has no std::thread worth starting.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define VORNIK_NO_THREADS 1
#else
#include <thread>
#endif
#if defined(__linux__) && !defined(VORNIK_NO_THREADS)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine {

struct BackgroundJob::State {
    std::function<void()> work;
    std::atomic<bool> done{false};
    bool started = false;
#ifndef VORNIK_NO_THREADS
    std::thread thread;
#endif
};

BackgroundJob::BackgroundJob() : _state(std::make_unique<State>()) {}

BackgroundJob::~BackgroundJob() {
#ifndef VORNIK_NO_THREADS
    // The worker holds a reference to State, so it must end before State is freed; destroying a
    // joinable std::thread would also terminate the program.
    if (_state->thread.joinable()) _state->thread.join();
#endif
}

bool BackgroundJob::Threaded() {
#ifdef VORNIK_NO_THREADS
    return false;
#else
    return true;
#endif
}

void BackgroundJob::Start(std::function<void()> work) {
    State& s = *_state;
    if (s.started) return;
    s.started = true;
    // Stored before the thread is created, since the worker reads it from State.
    s.work = std::move(work);
#ifndef VORNIK_NO_THREADS
    s.thread = std::thread([&s] {
#if defined(__linux__)
        // Background work yields to the frame (and to the sound mixer) when cores are short.
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
#endif
        s.work();
        // Pairs with the acquire load in Poll: an owner that sees true also sees everything the
        // work wrote.
        s.done.store(true, std::memory_order_release);
    });
#endif
}

bool BackgroundJob::started() const { return _state->started; }

bool BackgroundJob::Poll() {
    State& s = *_state;
    if (!s.started) return false;
#ifdef VORNIK_NO_THREADS
    if (!s.done.load()) {
        s.work();
        s.done.store(true);
    }
#endif
    if (!s.done.load(std::memory_order_acquire)) return false;
#ifndef VORNIK_NO_THREADS
    // Poll may be called again after finishing, and joining a second time would throw.
    if (s.thread.joinable()) s.thread.join();
#endif
    return true;
}

void BackgroundJob::Wait() {
    State& s = *_state;
    if (!s.started) return;
#ifdef VORNIK_NO_THREADS
    Poll();
#else
    if (s.thread.joinable()) s.thread.join();
#endif
}

}  // namespace engine
