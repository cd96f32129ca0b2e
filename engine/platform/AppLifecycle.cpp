/*
 * Turns background reports into World::Pause calls, acting only when the state flips and counting
 * only entries to the background.
 */
#include "engine/platform/AppLifecycle.h"

#include "engine/core/Log.h"

namespace engine {

void AppLifecycle::SetInBackground(bool background) {
    if (background == _background) return;
    _background = background;
    if (background) ++_count;
    Log::Info("application {}", background ? "in the background" : "back from the background");
    // Comes last, so handlers it runs already read the new state and count.
    _world.Pause(background);
}

}  // namespace engine
