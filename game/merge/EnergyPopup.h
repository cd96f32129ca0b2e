#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

#include <cstdint>

namespace engine {
class Button;
}

namespace Vornik {

// Refills the energy pool: all of it for GEM_COST gems, or ENERGY_WATCH points for a rewarded
// advert. Never past the maximum.
class EnergyPopup : public VnBehaviour {
public:
    static constexpr int32_t GEM_COST = 1000;
    static constexpr int32_t ENERGY_WATCH = 25;

    engine::Ref<engine::Button> bClose1;
    engine::Ref<engine::Button> bClose2;
    engine::Ref<engine::Button> bBuy;
    engine::Ref<engine::Button> bWatch;

    void GiveEnergy(int32_t amount);
    void Buy();
    void Watch();
    // The back key: closes the refill offer as its close buttons do. False when it is not up.
    bool Close();

    void Wake() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace Vornik
