/*
 * Keeps the row's text on the player's regen value, at start, after a purchase and in the
 * inherited per-frame LateUpdate; UpStats does the buying.
 */
#include "game/progression/UpRegen.h"
#include "game/framework/BigNumberFormatter.h"

#include "game/progression/Player.h"

#include <fmt/format.h>

namespace Vornik {

void UpRegen::Fields(engine::FieldVisitor& v) {
    UpStats::Fields(v);
}

void UpRegen::Start() {
    UpdateInfo();
}

void UpRegen::Upgrade() {
    UpStats::Upgrade();
    UpdateInfo();
}

void UpRegen::UpdateInfo() {
    if (const Player* p = player()) SetStatsText(BigNumberFormatter::FormatAmount(p->regen));
}

}  // namespace Vornik
