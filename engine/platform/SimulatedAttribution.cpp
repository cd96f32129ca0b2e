/*
 * Start arms a timer, EarlyUpdate runs it down and calls onReady directly, and SendEvent writes to
 * the EventRecorder.
 */
#include "engine/platform/SimulatedAttribution.h"

#include "engine/core/Log.h"
#include "engine/platform/EventRecorder.h"

namespace engine {

void SimulatedAttribution::Start(std::function<void()> onReady) {
    // A second Start is ignored along with its callback.
    if (_starting || _ready) return;
    _starting = true;
    _elapsed = 0;
    _startFrame = _world.time.frameCount;
    _onReady = std::move(onReady);
}

void SimulatedAttribution::EarlyUpdate(World& world) {
    if (!_starting) return;
    _elapsed += world.time.unscaledDeltaTime;
    // Both conditions must hold: with startSeconds at 0, a Start in frame 10 is ready in frame 11
    // at the earliest.
    if (world.time.frameCount <= _startFrame || _elapsed < startSeconds) return;
    _starting = false;
    _ready = true;
    Log::Debug("[Attribution] ready");
    // Moved out first: the callback may send events or even start again.
    auto onReady = std::move(_onReady);
    _onReady = nullptr;
    if (onReady) onReady();
}

void SimulatedAttribution::SendEvent(const std::string& name) {
    // Only a warning: the early event is still recorded.
    if (!_ready) Log::Warn("[Attribution] event '{}' sent before the SDK was ready", name);
    _world.Service<EventRecorder>().Record("attribution", name);
}

}  // namespace engine
