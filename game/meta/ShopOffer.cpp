#include "game/meta/ShopOffer.h"

#include "game/framework/DataManager.h"
#include "game/framework/ResourcesManager.h"

namespace Vornik {

bool ShopOffer::PromotesOwned(const DataManager& data, const ResourcesManager& resources) const {
    if (!skin.empty() && data.IsSkinUnlocked(skin)) return true;
    if (!anySkin) return false;
    for (const engine::TemplateRef& t : resources.playerSkins) {
        // A skin's id is its template's name.
        const std::string id = t.path.substr(t.path.find_last_of('/') + 1);
        if (!data.IsSkinUnlocked(id)) return false;
    }
    return true;
}

}  // namespace Vornik
