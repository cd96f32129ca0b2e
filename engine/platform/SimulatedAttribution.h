#pragma once
#include "engine/core/World.h"
#include "engine/platform/Attribution.h"

#include <functional>

namespace engine {

// Stand-in for the attribution SDK: ready `startSeconds` of real time after Start (never sooner
// than the next frame), and every event becomes an "attribution" line of the EventRecorder.
class SimulatedAttribution : public WorldService, public Attribution {
public:
    static constexpr float kDefaultStartSeconds = 0.5f;

    explicit SimulatedAttribution(World& world) : _world(world) {}

    void Start(std::function<void()> onReady) override;
    bool IsReady() const override { return _ready; }
    void SendEvent(const std::string& name) override;

    float startSeconds = kDefaultStartSeconds;

    void EarlyUpdate(World& world) override;

private:
    World& _world;
    std::function<void()> _onReady;
    bool _starting = false;
    bool _ready = false;
    float _elapsed = 0;
    int64_t _startFrame = 0;
};

}  // namespace engine
