#pragma once
#include "engine/core/FieldVisitor.h"
#include "game/framework/VnBehaviour.h"

#include <string>

namespace Vornik {

class DailyDeals;
class DataManager;
class ResourcesManager;

// What a shop offer picture promotes, so the offer is never made for something the player owns.
class ShopOffer : public VnBehaviour {
public:
    // The skin it shows (its skinNameID); empty: none in particular.
    std::string skin;
    // It sells skins in general: pointless once every skin is owned.
    bool anySkin = false;
    // It sells the day's deals: pointless once every one of them is bought.
    bool deals = false;

    // `dailyDeals`: the shop's deals, or null when the scene has none.
    bool PromotesOwned(const DataManager& data, const ResourcesManager& resources,
                       const DailyDeals* dailyDeals) const;

    void Fields(engine::FieldVisitor& v) override {
        v("skin", skin);
        v("anySkin", anySkin);
        v("deals", deals);
    }
};

}  // namespace Vornik
