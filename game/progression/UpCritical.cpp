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
            SetStatsText(fmt::format("{:.2f}%", p->criticalChances));
            break;
        case 2:
            SetStatsText(fmt::format("{:.2f}%", p->superCriticalChances));
            break;
        case 3:
            SetStatsText(fmt::format("{:.2f}%", p->hyperCriticalChances));
            break;
        default:
            break;
    }
}

}  // namespace Vornik
