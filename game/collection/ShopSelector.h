#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

namespace engine {
class GameObject;
}

namespace Vornik {

// Marks the skins list of the shop for authoring; it has no behaviour.
class ShopSelector : public VnBehaviour {
public:
    engine::Ref<engine::GameObject> scrollview_Skins;
    void Fields(engine::FieldVisitor& v) override { v("scrollview_Skins", scrollview_Skins); }
};

}  // namespace Vornik
