#pragma once
#include "game/progression/UpStats.h"

namespace Vornik {

// The critical damage row: percent added to critical hits.
class UpCriticalDmg : public UpStats {
public:
    void Upgrade() override;
    void Start() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void UpdateInfo() override;
};

}  // namespace Vornik
