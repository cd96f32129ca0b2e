#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Vornik {

// The shop panel: a skins section and an items (daily deals) section, one shown at a time.
class MenuShop : public VnBehaviour {
public:
    // The HUD tab the shop lives in.
    static constexpr int kShopTab = 2;
    // Colour of the open section's button; the others are white.
    static constexpr engine::Rgba kSelectedColor{0.68f, 0.5f, 0.3f, 1};

    std::vector<engine::Ref<engine::GameObject>> categories;
    engine::Ref<engine::GameObject> menuSkins;
    engine::Ref<engine::GameObject> menuItems;
    engine::Ref<engine::Button> bSkins;
    engine::Ref<engine::Button> bItems;

    // Opens the shop tab on that section.
    void OpenMenuSkins();
    void OpenMenuItems();

    void Wake() override;
    void Start() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void Open(engine::GameObject* section, engine::Button* button);
};

}  // namespace Vornik
