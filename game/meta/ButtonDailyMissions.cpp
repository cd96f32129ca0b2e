#include "game/meta/ButtonDailyMissions.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace Vornik {

void ButtonDailyMissions::Fields(engine::FieldVisitor& v) {
    v("iNotif", iNotif);
    v("bMenu", bMenu);
    v("MenuDailyMission", MenuDailyMission);
}

void ButtonDailyMissions::Start() {
    if (engine::GameObject* panel = MenuDailyMission.Get()) _open = panel->activeSelf();
    if (engine::Button* b = bMenu.Get()) b->onClick.AddListener(this, [this] { Toggle(); });
}

void ButtonDailyMissions::Toggle() {
    engine::GameObject* panel = MenuDailyMission.Get();
    // The panel may have been closed from inside since the last tap.
    _open = !(panel ? panel->activeSelf() : _open);
    if (panel) panel->SetActive(_open);
}

}  // namespace Vornik
