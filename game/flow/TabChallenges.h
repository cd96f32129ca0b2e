#pragma once
#include "game/flow/Tab.h"

namespace Vornik {

// The tab of the challenges panel.
class TabChallenges : public Tab {
protected:
    const char* PanelField() const override { return "menuChallenges"; }
};

}  // namespace Vornik
