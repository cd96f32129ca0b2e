#pragma once
#include "game/flow/Tab.h"

namespace Vornik {

// The tab of the stat upgrade rows.
class TabStats : public Tab {
protected:
    const char* PanelField() const override { return "MenuStats"; }
};

}  // namespace Vornik
