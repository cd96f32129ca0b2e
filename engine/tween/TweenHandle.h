#pragma once
#include <cstdint>

namespace engine {

// Names one tween across frames. Tween ids are unique in the process, so a handle never reaches a
// later tween; once its tween has ended every call is a harmless no-op.
struct TweenHandle {
    uint64_t id = 0;

    bool IsValid() const { return id != 0; }
    // Waiting, delaying or playing: not yet completed, killed or dead with its target. A tween inside
    // a sequence stays active until it is killed or the sequence ends.
    bool IsActive() const;
    // Ends the tween; `complete` first jumps it to its end value and fires OnComplete once.
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }
    bool operator==(const TweenHandle&) const = default;
};

}  // namespace engine
