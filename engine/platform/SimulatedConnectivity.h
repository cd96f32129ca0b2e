#pragma once
#include "engine/core/World.h"
#include "engine/platform/Connectivity.h"

namespace engine {

// Stand-in for the network state: online unless the program was started with --offline or the
// driver says otherwise.
class SimulatedConnectivity : public WorldService, public Connectivity {
public:
    explicit SimulatedConnectivity(World&) {}

    bool IsReachable() const override { return _online; }
    void SetOnline(bool online);

private:
    bool _online = true;
};

}  // namespace engine
