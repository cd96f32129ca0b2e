#pragma once
#include "game/flow/Tab.h"

namespace Vornik {

// The weapons tab. Opening it also puts away the tutorial pointer that leads a new player to the
// first weapon won.
class TabInventory : public Tab {
public:
    static constexpr int kFinger = 0;
    void OpenTab() override;

protected:
    const char* PanelField() const override { return "MenuWeapon"; }
};

}  // namespace Vornik
