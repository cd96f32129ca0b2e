/*
 * Paused stamps two clocks; Resumed returns the wall time passed less the frame time passed, then
 * clears the stamp.
 */
#include "game/merge/TimeAway.h"

#include "engine/core/Clock.h"
#include "engine/core/World.h"

namespace Vornik {

void TimeAway::Paused(engine::World& world) {
    _pausedAtMs = world.clock().NowMs();
    _pausedFrameTime = world.time.unscaledTime;
}

double TimeAway::Resumed(engine::World& world) {
    if (_pausedAtMs == 0) return 0;
    // 60 wall seconds with 12 seconds of frames give 48.
    const double away = engine::Clock::SecondsBetween(_pausedAtMs, world.clock().NowMs()) -
                        (world.time.unscaledTime - _pausedFrameTime);
    _pausedAtMs = 0;
    return away > 0 ? away : 0;
}

}  // namespace Vornik
