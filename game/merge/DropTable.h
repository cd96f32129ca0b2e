#pragma once
#include "engine/core/FieldVisitor.h"

#include <string>
#include <vector>

namespace engine {
class Random;
}

namespace Vornik {

// A random choice of item kind. `Weight` picks each drop with probability value / sum of values;
// `Percent` reads the values as rising cumulative thresholds out of 100 (50, 80, 100: 50 %, 30 %,
// 20 %), so a last threshold below 100 leaves a share of draws with nothing.
struct DropTable {
    enum class CalcType { Weight = 0, Percent = 1 };
    static constexpr const char* const kCalcTypeNames[] = {"Weight", "Percent"};
    static constexpr float kPercentTotal = 100;

    struct Drop {
        std::string item;  // the kind's guid
        float value = 0;
        void Fields(engine::FieldVisitor& v) {
            v("item", item);
            v("value", value);
        }
    };

    CalcType calcType = CalcType::Weight;
    std::vector<Drop> drops;

    // Sums the weights and sorts a Weight table by value, ascending; a Percent table keeps the
    // authored order, which is what its thresholds mean. Negative weights count as 0.
    void Init();
    // One draw: the chosen kind's guid, or empty when no drop is chosen.
    std::string Get(engine::Random& random) const;
    float maxWeight() const { return _maxWeight; }

    void Fields(engine::FieldVisitor& v) {
        v.NamedEnum("calcType", calcType, kCalcTypeNames);
        v("drops", drops);
    }

private:
    float _maxWeight = 0;
};

}  // namespace Vornik
