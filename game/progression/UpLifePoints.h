#pragma once
#include "game/progression/UpStats.h"

namespace engine {
class GameObject;
}

namespace Vornik {

// The life row; a purchase heals the hero by the life it adds. Its tutorial pointer shows once the
// damage row has left its own tutorial, until this row passes level kTutorialMaxLevel.
class UpLifePoints : public UpStats {
public:
    engine::Ref<engine::GameObject> finger;

    void Upgrade() override;
    void Start() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void UpdateInfo() override;
};

}  // namespace Vornik
