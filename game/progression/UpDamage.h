#pragma once
#include "game/progression/UpStats.h"

namespace engine {
class GameObject;
}

namespace Vornik {

// The damage row. Its tutorial pointer goes for good once the row passes level kTutorialMaxLevel.
class UpDamage : public UpStats {
public:
    engine::Ref<engine::GameObject> finger;

    void Upgrade() override;
    void Start() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void UpdateInfo() override;
    void DropFinger();
};

}  // namespace Vornik
