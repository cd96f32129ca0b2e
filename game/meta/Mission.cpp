#include "game/meta/Mission.h"

#include "engine/ui/Text.h"

namespace Vornik {

void Mission::Fields(engine::FieldVisitor& v) {
    v("missionText", missionText);
    v("tMission", tMission);
}

void Mission::Start() {
    if (engine::Text* t = tMission.Get()) t->SetText(missionText);
}

}  // namespace Vornik
