#pragma once
#include "game/flow/Tab.h"

namespace Vornik {

// The shop tab. Past level 10 its badge is lit at every launch, until the tab is opened.
class TabShop : public Tab {
public:
    static constexpr int kBadgeAboveLevel = 10;
    void Wake() override;
    void OpenTab() override;

protected:
    const char* PanelField() const override { return "menuShop"; }
};

}  // namespace Vornik
