/*
 * Implements the stored settings that need the clock or other services: the first-run stamp, and
 * counters that report chosen values as attribution events.
 */
#include "game/services/VnDataManager.h"

#include "engine/core/World.h"
#include "game/services/MmpManager.h"
#include "game/services/VnManager.h"

#include <algorithm>

namespace Vornik::Toolbelt {

int VnDataManager::GetTimestamp() const {
    // Unix seconds pass the 32-bit range in 2038; from then on the stamp stays at its largest.
    return static_cast<int>(std::min<int64_t>(world().clock().NowSeconds(), INT32_MAX));
}

void VnDataManager::Wake() {
    ADataManager::Wake();
    // Without the check, each launch would restart the period that GetDiffTimestamp measures.
    if (!HasKey(TIMESTAMP)) SetInt(TIMESTAMP, GetTimestamp());
    BigNumberFormatter::SetNotation(GetNotation());
}

void VnDataManager::Increment(const char* key, const std::vector<int>& milestones, const char* eventSuffix) {
    const int value = AddToInt(key, 1);
    // Only an exact match sends: the tenth interstitial gives "10_interstitials_watched", the
    // eleventh nothing.
    if (std::find(milestones.begin(), milestones.end(), value) == milestones.end()) return;
    VnManager* facade = VnManager::instance.Get();
    if (MmpManager* mmp = facade ? facade->mmpManager() : nullptr)
        mmp->SendEvent(std::to_string(value) + eventSuffix);
}

}  // namespace Vornik::Toolbelt
