#include "game/collection/Invocation.h"

namespace Vornik {

int Invocation::GetTierUnlockLevel(RarityTier rarity) {
    switch (rarity) {
        case RarityTier::Normal:
            return 0;
        case RarityTier::Rare:
            return _commonIsMaxUntilLevel;
        case RarityTier::Epic:
            return _rareIsMaxUntilLevel;
        case RarityTier::Legendary:
            return _epicIsMaxUntilLevel;
        case RarityTier::Nightmare:
            return _legendaryIsMaxUntilLevel;
        case RarityTier::NONE:
            break;
    }
    return -1;
}

RarityTier Invocation::NextRarityTierToUnlock(int currentLevel) {
    if (currentLevel < _commonIsMaxUntilLevel) return RarityTier::Rare;
    if (currentLevel < _rareIsMaxUntilLevel) return RarityTier::Epic;
    if (currentLevel < _epicIsMaxUntilLevel) return RarityTier::Legendary;
    if (currentLevel < _legendaryIsMaxUntilLevel) return RarityTier::Nightmare;
    return RarityTier::NONE;
}

}  // namespace Vornik
