#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Vornik {

class MenuShop;

// The shop offer shown between runs, with one of the offer pictures picked at random. `bShop`
// opens the shop on its skins, `bClose` closes the offer.
class PopupShop : public VnBehaviour {
public:
    engine::Ref<engine::Button> bClose;
    engine::Ref<engine::Button> bShop;
    engine::Ref<MenuShop> menuShop;
    engine::Ref<engine::GameObject> popupPos;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void OpenShop();
};

}  // namespace Vornik
