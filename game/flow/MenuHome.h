#pragma once
#include "game/flow/AMenu.h"

namespace Vornik {

// The home screen hands over to play at once: showing it starts the level.
class MenuHome : public AMenu {
public:
    void OnEnable() override;
};

}  // namespace Vornik
