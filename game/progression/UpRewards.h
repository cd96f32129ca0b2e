#pragma once
#include "game/progression/UpStats.h"

namespace Vornik {

// The rewards row: one more reward to pick after each won level.
class UpRewards : public UpStats {
public:
    void Upgrade() override;
    void Start() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void UpdateInfo() override;
};

}  // namespace Vornik
