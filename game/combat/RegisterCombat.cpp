/*
 * Adds twelve combat component types to the registry it is given, each under a string equal to its
 * class name, and keeps no state of its own.
 */
#include "game/framework/RegisterFramework.h"

#include "engine/core/ComponentRegistry.h"
#include "game/combat/Character.h"
#include "game/combat/CharacterAnimator.h"
#include "game/combat/CharacterAttack.h"
#include "game/combat/CharacterStat.h"
#include "game/combat/CoinDropper.h"
#include "game/combat/PopUp_DamageTaken.h"
#include "game/combat/Weapon.h"
#include "game/combat/Weapon_Firearm.h"
#include "game/combat/Zombie.h"
#include "game/combat/ZombieAnimator.h"
#include "game/combat/ZombieAttack.h"
#include "game/combat/ZombieMovement.h"

namespace Vornik {

void RegisterCombat(engine::ComponentRegistry& registry) {
    // The name is a literal separate from the type argument, so renaming a class leaves its
    // registered name unchanged until the string is edited too.
    registry.Add<Weapon>("Weapon");
    // A derived weapon gets its own entry, since each call names one concrete type.
    registry.Add<Weapon_Firearm>("Weapon_Firearm");
    registry.Add<CharacterAnimator>("CharacterAnimator");
    registry.Add<ZombieAnimator>("ZombieAnimator");
    registry.Add<PopUp_DamageTaken>("PopUp_DamageTaken");
    registry.Add<CoinDropper>("CoinDropper");
    registry.Add<Character>("Character");
    registry.Add<CharacterStat>("CharacterStat");
    registry.Add<CharacterAttack>("CharacterAttack");
    registry.Add<Zombie>("Zombie");
    registry.Add<ZombieAttack>("ZombieAttack");
    registry.Add<ZombieMovement>("ZombieMovement");
}

}  // namespace Vornik
