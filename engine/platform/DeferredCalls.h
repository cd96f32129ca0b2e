#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class World;

// Callbacks of the outside services, held until a frame after the one they were posted in. SDKs
// answer asynchronously, and the game must never get a result inside the call that asked for it.
class DeferredCalls {
public:
    void Post(const World& world, std::function<void()> fn);
    // Runs, in posting order, every call posted before the current frame. Calls posted meanwhile
    // wait for the next frame.
    void Run(const World& world);
    // Forgets what is pending (the world is quitting: the callers are being torn down).
    void Clear() { _pending.clear(); }
    bool empty() const { return _pending.empty(); }

private:
    struct Pending {
        int64_t frame;
        std::function<void()> fn;
    };
    std::vector<Pending> _pending;
};

}  // namespace engine
