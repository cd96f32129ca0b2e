#pragma once
#include "engine/core/World.h"

namespace engine {

// Whether the application is in the background: its window minimised or hidden, a browser page
// hidden, a phone switching to another app. Every source of that news (the window's events, the
// browser's page visibility, the driver's `pause`) reports it through SetInBackground, the one
// entry point, so the game hears each real change once however many sources report it.
//
// Going to the background delivers OnPause(true) to the world's components (the game saves on it
// and pauses its sound); coming back delivers OnPause(false), on which the game measures the time
// away as at start. The program's loop runs no frames meanwhile, as a phone gives a backgrounded
// app none, so the fight and every timer stand still.
class AppLifecycle : public WorldService {
public:
    explicit AppLifecycle(World& world) : _world(world) {}

    // Reports a change; a report of the state already in force changes nothing.
    void SetInBackground(bool background);
    bool inBackground() const { return _background; }
    // Times the application went to the background, for tests and tools.
    int backgroundCount() const { return _count; }

private:
    World& _world;
    bool _background = false;
    int _count = 0;
};

}  // namespace engine
