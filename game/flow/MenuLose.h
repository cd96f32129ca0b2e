#pragma once
#include "game/flow/AMenu.h"

namespace Vornik {

// End of a lost level: returns home after its delay.
class MenuLose : public AMenu {
public:
    static constexpr float kReturnDelay = 3.0f;
    void OnEnable() override;
    void GoHome();
};

}  // namespace Vornik
