#pragma once
#include <cstdint>

namespace Vornik {

// Tiers of weapons, allies and rewards. `NONE` means "no further tier".
enum class RarityTier : int32_t { Normal = 0, Rare = 1, Epic = 2, Legendary = 3, Nightmare = 4, NONE = 5 };

// Enumeration names by value, for content and logs.
inline constexpr const char* kRarityTierNames[] = {"Normal",    "Rare",      "Epic",
                                                   "Legendary", "Nightmare", "NONE"};

}  // namespace Vornik
