#include "game/framework/RegisterFramework.h"

#include "engine/core/ComponentRegistry.h"
#include "game/combat/CoinDropper.h"
#include "game/combat/PopUp_DamageTaken.h"
#include "game/combat/Weapon.h"
#include "game/combat/Weapon_Firearm.h"

namespace Vornik {

void RegisterCombat(engine::ComponentRegistry& registry) {
    registry.Add<Weapon>("Weapon");
    registry.Add<Weapon_Firearm>("Weapon_Firearm");
    registry.Add<PopUp_DamageTaken>("PopUp_DamageTaken");
    registry.Add<CoinDropper>("CoinDropper");
}

}  // namespace Vornik
