#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

#include <string>

namespace engine {
class Text;
}

namespace Vornik {

// The level mission shown in the HUD. For now it shows its text; its goals, its collect button and
// its payment are still to come.
class Mission : public VnBehaviour {
public:
    std::string missionText;
    engine::Ref<engine::Text> tMission;

    // Re-checks the mission's goals after a game event.
    void UpdateMission() {}

    void Start() override;
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace Vornik
