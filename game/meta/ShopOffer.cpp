/*
 * Decides whether a shop offer is pointless for this player. The tests run from the named skin
 * through the day's deals to skins in general, and the first that holds settles it.
 */
#include "game/meta/ShopOffer.h"

#include "game/framework/DataManager.h"
#include "game/framework/ResourcesManager.h"
#include "game/meta/DailyDeals.h"
#include "game/meta/ItemShop.h"

namespace Vornik {

bool ShopOffer::PromotesOwned(const DataManager& data, const ResourcesManager& resources,
                              const DailyDeals* dailyDeals) const {
    if (!skin.empty() && data.IsSkinUnlocked(skin)) return true;
    if (deals && dailyDeals) {
        // Starts false for an empty list, so a shop with no deals does not count as bought out.
        bool allBought = !dailyDeals->dailyDeals.empty();
        for (const engine::Ref<ItemShop>& slot : dailyDeals->dailyDeals)
            if (const ItemShop* s = slot.Get(); s && !s->bought) allBought = false;
        if (allBought) return true;
    }
    if (!anySkin) return false;
    for (const engine::TemplateRef& t : resources.playerSkins) {
        // A skin's id is its template's name.
        const std::string id = t.path.substr(t.path.find_last_of('/') + 1);
        if (!data.IsSkinUnlocked(id)) return false;
    }
    return true;
}

}  // namespace Vornik
