#pragma once
#include "engine/core/FieldVisitor.h"
#include "game/framework/VnBehaviour.h"

#include <cstdint>

namespace Vornik {

// A priced product button kept for shop content: it grants nothing yet and nothing presses it.
class BBuyItem : public VnBehaviour {
public:
    enum class PriceCurrency : int32_t { Gem = 0, Coin = 1 };
    enum class ProductType : int32_t { Coin = 0 };

    PriceCurrency priceCurrency = PriceCurrency::Gem;
    int price = 0;
    ProductType productType = ProductType::Coin;
    int amount = 0;

    virtual void GiveReward() {}

    void Fields(engine::FieldVisitor& v) override {
        static constexpr const char* kCurrencies[] = {"Gem", "Coin"};
        static constexpr const char* kProducts[] = {"Coin"};
        v.NamedEnum("priceCurrency", priceCurrency, kCurrencies);
        v("price", price);
        v.NamedEnum("productType", productType, kProducts);
        v("amount", amount);
    }
};

}  // namespace Vornik
