/*
 * Adds the component types of the shop, missions, challenges and offline-gain pop-up to the
 * engine's component registry, each under a string equal to its class name.
 */
#include "game/framework/RegisterFramework.h"

#include "engine/core/ComponentRegistry.h"
#include "game/meta/BBuyItem.h"
#include "game/meta/ButtonDailyMissions.h"
#include "game/meta/Challenge.h"
#include "game/meta/ChallengeUpgrade.h"
#include "game/meta/DailyDeals.h"
#include "game/meta/DailyMission.h"
#include "game/meta/ItemShop.h"
#include "game/meta/MenuChallenges.h"
#include "game/meta/MenuDailyMissions.h"
#include "game/meta/MenuShop.h"
#include "game/meta/Mission.h"
#include "game/meta/NoGemPopup.h"
#include "game/meta/PopupOfflineGain.h"
#include "game/meta/PopupShop.h"
#include "game/meta/ShopOffer.h"

namespace Vornik {

// A type gets its entry here by hand, so a new component needs both its include above and an Add
// call. The string is a literal that the compiler does not compare with the type: renaming a class
// leaves the registered name as it was.
void RegisterMeta(engine::ComponentRegistry& registry) {
    registry.Add<BBuyItem>("BBuyItem");
    registry.Add<ButtonDailyMissions>("ButtonDailyMissions");
    registry.Add<Challenge>("Challenge");
    registry.Add<ChallengeUpgrade>("ChallengeUpgrade");
    registry.Add<DailyDeals>("DailyDeals");
    registry.Add<DailyMission>("DailyMission");
    registry.Add<ItemShop>("ItemShop");
    registry.Add<MenuChallenges>("MenuChallenges");
    registry.Add<MenuDailyMissions>("MenuDailyMissions");
    registry.Add<MenuShop>("MenuShop");
    registry.Add<Mission>("Mission");
    registry.Add<NoGemPopup>("NoGemPopup");
    registry.Add<PopupOfflineGain>("PopupOfflineGain");
    registry.Add<PopupShop>("PopupShop");
    registry.Add<ShopOffer>("ShopOffer");
}

}  // namespace Vornik
