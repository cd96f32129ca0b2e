/*
 * Ties each progression component type to the text name it is registered under, all on the one
 * registry the caller passes in.
 */
#include "game/framework/RegisterFramework.h"

#include "engine/core/ComponentRegistry.h"
#include "game/progression/BBoost.h"
#include "game/progression/BonusStatsObserver.h"
#include "game/progression/ButtonUpStats.h"
#include "game/progression/UpAttackSpeed.h"
#include "game/progression/UpCritical.h"
#include "game/progression/UpCriticalDmg.h"
#include "game/progression/UpDamage.h"
#include "game/progression/UpLifePoints.h"
#include "game/progression/UpRegen.h"
#include "game/progression/UpRewards.h"
#include "game/progression/Player.h"
#include "game/progression/StatsManager.h"
#include "game/progression/UpStats.h"

namespace Vornik {

// The names are literals separate from the C++ types, so renaming a class leaves its registered
// name unchanged. The rows derived from UpStats, such as UpCritical and UpAttackSpeed, have
// entries of their own beside it, and a new row needs one too.
void RegisterProgression(engine::ComponentRegistry& registry) {
    registry.Add<Player>("Player");
    registry.Add<StatsManager>("StatsManager");
    registry.Add<BBoost>("BBoost");
    registry.Add<BonusStatsObserver>("BonusStatsObserver");
    registry.Add<UpStats>("UpStats");
    registry.Add<UpDamage>("UpDamage");
    registry.Add<UpLifePoints>("UpLifePoints");
    registry.Add<UpRegen>("UpRegen");
    registry.Add<UpAttackSpeed>("UpAttackSpeed");
    registry.Add<UpCritical>("UpCritical");
    registry.Add<UpCriticalDmg>("UpCriticalDmg");
    registry.Add<UpRewards>("UpRewards");
    registry.Add<ButtonUpStats>("ButtonUpStats");
}

}  // namespace Vornik
