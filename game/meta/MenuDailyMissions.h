#pragma once
#include "game/flow/AMenu.h"

namespace Vornik {

// The daily missions panel.
class MenuDailyMissions : public AMenu {
public:
    // Refreshes the rewards shown, which grow with the level.
    void UpdateDailyRewards() {}
};

}  // namespace Vornik
