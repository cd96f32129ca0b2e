/*
 * Shows one of the player's three critical chances, chosen by criticalValue, at start and again
 * after each upgrade.
 */
#include "game/progression/UpCritical.h"

#include "game/progression/Player.h"

#include <fmt/format.h>

namespace Vornik {

void UpCritical::Fields(engine::FieldVisitor& v) {
    UpStats::Fields(v);
    v("criticalValue", criticalValue);
}

void UpCritical::Start() {
    UpdateInfo();
}

void UpCritical::Upgrade() {
    UpStats::Upgrade();
    UpdateInfo();
}

void UpCritical::UpdateInfo() {
    const Player* p = player();
    if (!p) return;
    switch (criticalValue) {
        case 1:
            // The chances are already in percent, so they are passed unscaled, unlike the attack
            // speed fraction.
            SetStatsText(PercentText(p->criticalChances));
            break;
        case 2:
            SetStatsText(PercentText(p->superCriticalChances));
            break;
        case 3:
            SetStatsText(PercentText(p->hyperCriticalChances));
            break;
        // Another grade leaves the text as it was.
        default:
            break;
    }
}

}  // namespace Vornik
