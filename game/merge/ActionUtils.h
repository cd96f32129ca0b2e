#pragma once
#include "engine/core/Event.h"
#include "game/framework/Singleton.h"
#include "game/merge/TimeAway.h"

#include <cstdint>

namespace Vornik {

// The frame tick for item behaviours, which are plain objects and have no hooks of their own.
// Raised with the frame's real seconds: recharges run on the wall clock, as they do while the game
// is closed, so a speed boost does not hurry them and an advert does not stop them.
class ActionUtils : public Singleton<ActionUtils> {
public:
    static engine::Event<float>* onUpdate() {
        ActionUtils* a = Instance();
        return a ? &a->_onUpdate : nullptr;
    }
    void Update() override;
    // Back from the background: the time away reaches the behaviours as one long tick, as it would
    // have had the game been closed.
    void OnPause(bool paused) override;

private:
    engine::Event<float> _onUpdate;
    TimeAway _away;
};

}  // namespace Vornik
