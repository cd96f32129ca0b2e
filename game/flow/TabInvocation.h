#pragma once
#include "game/flow/Tab.h"

namespace Vornik {

// The tab of the summon buttons.
class TabInvocation : public Tab {
protected:
    const char* PanelField() const override { return "menuPortal"; }
};

}  // namespace Vornik
