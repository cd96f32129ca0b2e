#include "game/progression/UpRegen.h"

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
    if (const Player* p = player()) SetStatsText(fmt::format("{:.2f}", p->regen));
}

}  // namespace Vornik
