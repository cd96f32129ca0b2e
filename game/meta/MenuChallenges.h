#pragma once
#include "game/framework/VnBehaviour.h"

namespace Vornik {

// The challenges panel of the HUD, which will list one button per challenge and show the disks
// held. The buttons are still to come; the calls the flow makes into it land here.
class MenuChallenges : public VnBehaviour {
public:
    // Refreshes the challenge buttons' levels and locks.
    void UpdateButtons() {}
    // Challenge buttons take taps only between runs of ordinary levels: off while a won challenge
    // pays out, on again once play moves on.
    void EnableChallenges(bool enable) { _challengesEnabled = enable; }
    bool challengesEnabled() const { return _challengesEnabled; }
    // Refreshes the disks shown.
    void UpdateDisks() {}

private:
    bool _challengesEnabled = true;
};

}  // namespace Vornik
