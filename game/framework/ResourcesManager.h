#pragma once
#include "game/framework/AResourcesManager.h"

namespace Vornik {

// The game's catalogue of authored content (maps, rewards, skins, item kinds).
class ResourcesManager : public AResourcesManager {
public:
    int numberMaps = 0;
    void Wake() override;
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace Vornik
