#pragma once
#include "game/flow/AMenu.h"

namespace Vornik {

// End of a won level: returns home after its delay.
class MenuWin : public AMenu {
public:
    static constexpr float kReturnDelay = 3.0f;
    void Wake() override;
    void OnEnable() override;
    void EndMenuWin();
};

}  // namespace Vornik
