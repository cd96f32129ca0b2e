#pragma once
#include "game/progression/UpStats.h"

namespace Vornik {

// The attack speed row, shown as a percentage of the base speed.
class UpAttackSpeed : public UpStats {
public:
    void Upgrade() override;
    void Start() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void UpdateInfo() override;
};

}  // namespace Vornik
