#pragma once
#include "game/flow/Tab.h"

namespace Vornik {

// The merge board's tab. Past level 50 its badge is lit at every launch, until the tab is opened.
class TabMerge : public Tab {
public:
    static constexpr int kBadgeAboveLevel = 50;
    void Wake() override;
    // Once the board is unlocked it is built at the start of every run, open or not: its bonus
    // pieces raise the player's numbers from the first fight, not from the first visit of the tab.
    void Start() override;
    void OpenTab() override;

protected:
    const char* PanelField() const override { return "menuMerge"; }
};

}  // namespace Vornik
