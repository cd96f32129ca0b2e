#pragma once
#include "engine/core/Ref.h"
#include "game/services/BaseManager.h"

namespace Vornik::Toolbelt {

// The services facade: one per process. Its own static instance is copied into the game's registry
// by the next game component to wake.
class VnManager : public BaseManager {
public:
    inline static engine::Ref<VnManager> instance;
    void Wake() override;
    // The state machine's notifications: a level started, a level ended (complete or not).
    void OnGameStarted(int level);
    void OnGameFinished(bool levelComplete, int score);
};

}  // namespace Vornik::Toolbelt
