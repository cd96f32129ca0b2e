/*
 * Tags each call with its posting frame; Run moves out those from earlier frames, then invokes
 * them.
 */
#include "engine/platform/DeferredCalls.h"

#include "engine/core/World.h"

namespace engine {

void DeferredCalls::Post(const World& world, std::function<void()> fn) {
    _pending.push_back({world.time.frameCount, std::move(fn)});
}

void DeferredCalls::Run(const World& world) {
    const int64_t frame = world.time.frameCount;
    std::vector<Pending> due;
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (it->frame < frame) {
            due.push_back(std::move(*it));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    // Invoked only after the loop, because a call may Post and so invalidate iterators into
    // _pending.
    for (auto& p : due) p.fn();
}

}  // namespace engine
