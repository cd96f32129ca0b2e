#pragma once
#include <functional>
#include <memory>

namespace engine {

// One piece of work kept off the frame: on a worker thread where the platform has threads,
// otherwise run on the main thread at the first Poll after Start (a later frame, never inside the
// call that asked for it). Owned by one thread, which polls it; the work must touch only what it
// was given.
class BackgroundJob {
public:
    BackgroundJob();
    ~BackgroundJob();  // waits for work already running
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Starts `work` unless a job was already started.
    void Start(std::function<void()> work);
    bool started() const;
    // True once the work has finished (and from then on).
    bool Poll();
    // Blocks until the work has finished (runs it here if it has not started).
    void Wait();

    // Whether work runs on a thread of its own here.
    static bool Threaded();

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace engine
