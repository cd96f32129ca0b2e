/*
 * Shows the player's critical damage bonus with a leading plus sign, set at start and again after
 * the base upgrade step has run.
 */
#include "game/progression/UpCriticalDmg.h"

#include "game/progression/Player.h"

#include <fmt/format.h>

namespace Vornik {

void UpCriticalDmg::Fields(engine::FieldVisitor& v) {
    UpStats::Fields(v);
}

void UpCriticalDmg::Start() {
    UpdateInfo();
}

void UpCriticalDmg::Upgrade() {
    UpStats::Upgrade();
    UpdateInfo();
}

void UpCriticalDmg::UpdateInfo() {
    if (const Player* p = player()) SetStatsText("+" + PercentText(p->criticalBonus));
}

}  // namespace Vornik
