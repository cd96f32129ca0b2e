#pragma once
#include <cstdint>

namespace Vornik {

// The hero's stat kinds. Stored and authored as their number, so the values never move.
enum class StatType : int32_t {
    NONE = 0,
    // Selectors of the ally upgrade tables; never held by a StatsManager.
    AttackBase = 1,
    AttackSpeedBase = 2,
    // Percent points added to all three critical chances.
    GlobalCritBase = 3,
    AttackSpeedMultiplier = 4,
    AttackDamageMultiplier = 5,
    LifeMultiplier = 6,
    LifeRegenMultiplier = 7,
    GoldDropMultiplier = 8,
    // Extra rewards after a won level.
    RewardNbBase = 9,
};

// Enumeration names by value, for content and logs.
inline constexpr const char* kStatTypeNames[] = {
    "NONE",
    "AttackBase",
    "AttackSpeedBase",
    "GlobalCritBase",
    "AttackSpeedMultiplier",
    "AttackDamageMultiplier",
    "LifeMultiplier",
    "LifeRegenMultiplier",
    "GoldDropMultiplier",
    "RewardNbBase",
};

}  // namespace Vornik
