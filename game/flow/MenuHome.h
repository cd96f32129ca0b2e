#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/flow/AMenu.h"

namespace engine {
class Button;
}

namespace Vornik {

// The home screen hands over to play at once: showing it starts the level, inside the state
// machine's Home transition, so it is never seen for more than that transition.
class MenuHome : public AMenu {
public:
    engine::Ref<engine::Button> bPlay;
    engine::Ref<engine::Button> bSetting;

    void Start() override;
    void OnEnable() override;
    // Keeps the no-connection screen up to date, except while an advert covers the game.
    void LateUpdate() override;
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace Vornik
