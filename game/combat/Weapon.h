#pragma once
#include "game/collection/RarityTier.h"
#include "game/combat/WeaponAnimType.h"
#include "game/framework/VnBehaviour.h"

#include <string>
#include <string_view>

namespace Vornik {

class Character;
class Zombie;

// A weapon template's numbers: how it is wielded, how often and how far it strikes, and how its
// damage grows with the level the weapon cards save for it.
class Weapon : public VnBehaviour {
public:
    // Level from which the weapon can be won or bought.
    int levelUnlock = -1;
    RarityTier rarity = RarityTier::Normal;
    WeaponAnimType animTypeID = WeaponAnimType::Melee;
    // Seconds between attacks before the attack speed bonus.
    float cooldown = 1;
    // Damage factor at weapon level 0.
    float damageMultiplier = 1;
    // Distance ahead (world x) from which enemies are engaged.
    float attackRange = 1;
    float balanceMultiplier = 1;
    // The cue of its strike ("hit.blade", "hit.blunt", "hit.shot"); empty: by its family, firearms
    // shoot and everything else lands blunt.
    std::string hitCue;

    std::string_view HitCue() const;

    // damageMultiplier × growth^level, the level saved under the weapon's name + "Level".
    float GetDamageMultiplier() const;
    // "+120% attack damage !" for a multiplier of 1.2 and a balance of 1.
    std::string GetWeaponStat() const;
    // Called once per hit, before the damage is dealt. Plain weapons do nothing.
    virtual void OnInflictDamage(Character* character, Zombie* target);

    // Damage growth per weapon level by rarity; 0 for a value outside the five tiers.
    static float GrowthBase(RarityTier rarity);
    static float DamageMultiplierAt(float damageMultiplier, RarityTier rarity, int level);
    // The saved level's key for an object named `name`: the name up to its first "(" + "Level".
    static std::string LevelKey(std::string_view name);

    void Wake() override;
    void Fields(engine::FieldVisitor& v) override;

protected:
    // The name the weapon's level is saved under, taken when it wakes: the character renames the
    // equipped instance to "Weapon", which must not make every weapon share one level.
    std::string _levelName;
};

}  // namespace Vornik
