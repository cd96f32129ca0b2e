#pragma once
#include "game/progression/UpStats.h"

namespace Vornik {

// The regeneration row: hero hit points regained per second.
class UpRegen : public UpStats {
public:
    void Upgrade() override;
    void Start() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void UpdateInfo() override;
};

}  // namespace Vornik
