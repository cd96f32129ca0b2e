#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

namespace engine {
class Button;
}

namespace Vornik {

// The shop offer shown between runs. Its pictures and the skins section it leads to are still to
// come: for now `bShop` opens the shop tab and `bClose` closes the offer.
class PopupShop : public VnBehaviour {
public:
    static constexpr int kShopTab = 2;

    engine::Ref<engine::Button> bClose;
    engine::Ref<engine::Button> bShop;

    void Start() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void OpenShop();
};

}  // namespace Vornik
