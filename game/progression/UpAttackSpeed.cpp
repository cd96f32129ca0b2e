/*
 * Shows the player's attack speed as a percentage, set at start and again after each upgrade.
 */
#include "game/progression/UpAttackSpeed.h"

#include "game/progression/Player.h"

#include <fmt/format.h>

namespace Vornik {

namespace {
constexpr float kPercent = 100.0f;
}

void UpAttackSpeed::Fields(engine::FieldVisitor& v) {
    UpStats::Fields(v);
}

void UpAttackSpeed::Start() {
    UpdateInfo();
}

void UpAttackSpeed::Upgrade() {
    UpStats::Upgrade();
    UpdateInfo();
}

void UpAttackSpeed::UpdateInfo() {
    // attackSpeed is a fraction on top of the base: 0.25 gives 100 + 25 = 125.
    if (const Player* p = player()) SetStatsText(PercentText(kPercent + p->attackSpeed * kPercent));
}

}  // namespace Vornik
