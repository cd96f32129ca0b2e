#pragma once
#include <cstdint>

namespace engine {
class World;
}

namespace Vornik {

// Measures a spell in the background, for the board's timers that keep running while the game is
// away: the wall-clock time between going to the background and coming back, less the frames that
// ran meanwhile (a desktop window keeps stepping), so no second is counted twice.
class TimeAway {
public:
    void Paused(engine::World& world);
    // Seconds to add to the timers on coming back; 0 without a matching pause or for a clock set back.
    double Resumed(engine::World& world);

private:
    int64_t _pausedAtMs = 0;
    double _pausedFrameTime = 0;
};

}  // namespace Vornik
