#pragma once
#include "game/flow/AMenu.h"

namespace Vornik {

class Mission;

// The in-game HUD, always on screen.
class MenuGame : public AMenu {
public:
    // The level mission shown in the HUD; null until missions exist.
    Mission* currentMission = nullptr;
    void EnableLoop(bool enable) { _loop = enable; }
    bool loopShown() const { return _loop; }

private:
    bool _loop = false;
};

}  // namespace Vornik
