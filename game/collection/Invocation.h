#pragma once
#include "game/collection/RarityTier.h"
#include "game/framework/VnBehaviour.h"

namespace Vornik {

// A summon button of the summoning screen. For now it carries the tier unlock rules, which the
// end-of-level reward draw shares; paying for and releasing a batch of rewards is still to come.
class Invocation : public VnBehaviour {
public:
    // Player levels from which each tier above Normal can be drawn: Normal is the best tier below
    // level 10, Rare below 500, Epic below 1000, Legendary below 2500.
    inline static int _commonIsMaxUntilLevel = 10;
    inline static int _rareIsMaxUntilLevel = 500;
    inline static int _epicIsMaxUntilLevel = 1000;
    inline static int _legendaryIsMaxUntilLevel = 2500;

    // Level from which `rarity` can be drawn; −1 for NONE and anything that is not a tier.
    static int GetTierUnlockLevel(RarityTier rarity);
    // The next tier a player of that level can unlock; NONE once every tier is open.
    static RarityTier NextRarityTierToUnlock(int currentLevel);
};

}  // namespace Vornik
