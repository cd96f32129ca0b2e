#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Vornik {

// The HUD button of the daily missions: a tap shows or hides the panel. The notification dot and
// the button's animation are still to come.
class ButtonDailyMissions : public VnBehaviour {
public:
    engine::Ref<engine::GameObject> iNotif;
    engine::Ref<engine::Button> bMenu;
    engine::Ref<engine::GameObject> MenuDailyMission;

    void Toggle();
    bool isOpen() const { return _open; }

    void Start() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    bool _open = false;
};

}  // namespace Vornik
