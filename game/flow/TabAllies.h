#pragma once
#include "game/flow/Tab.h"

namespace Vornik {

// The allies tab. Opening it also puts away the tutorial pointer that leads a new player to the
// first ally won.
class TabAllies : public Tab {
public:
    static constexpr int kFinger = 1;
    void OpenTab() override;

protected:
    const char* PanelField() const override { return "menuAllies"; }
};

}  // namespace Vornik
