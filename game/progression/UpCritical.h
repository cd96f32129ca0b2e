#pragma once
#include "game/progression/UpStats.h"

namespace Vornik {

// A critical chance row; criticalValue picks the grade: 1 critical, 2 super, 3 hyper.
class UpCritical : public UpStats {
public:
    int criticalValue = 1;

    void Upgrade() override;
    void Start() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void UpdateInfo() override;
};

}  // namespace Vornik
