#pragma once
#include <cstdint>

namespace engine {

// The frame clock of a world. Game time is real time times `timeScale`; the real frame delta is
// capped at `maximumDeltaTime` first, so a long stall (a breakpoint, a slow disk) does not turn into
// one huge step of the fight.
struct Time {
    float timeScale = 1.0f;
    // Fixed physics step in game seconds; writers may tie it to the time scale.
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;

    float deltaTime = 0;           // game seconds of this frame
    float unscaledDeltaTime = 0;   // real seconds of this frame (capped)
    double time = 0;               // game seconds since the world started
    double unscaledTime = 0;       // real seconds since the world started (capped deltas)
    int64_t frameCount = 0;
    double fixedAccumulator = 0;
};

}  // namespace engine
