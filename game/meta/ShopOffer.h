#pragma once
#include "engine/core/FieldVisitor.h"
#include "game/framework/VnBehaviour.h"

#include <string>

namespace Vornik {

class DataManager;
class ResourcesManager;

// What a shop offer picture promotes, so the offer is never made for something the player owns.
class ShopOffer : public VnBehaviour {
public:
    // The skin it shows (its skinNameID); empty: none in particular.
    std::string skin;
    // It sells skins in general: pointless once every skin is owned.
    bool anySkin = false;

    bool PromotesOwned(const DataManager& data, const ResourcesManager& resources) const;

    void Fields(engine::FieldVisitor& v) override {
        v("skin", skin);
        v("anySkin", anySkin);
    }
};

}  // namespace Vornik
