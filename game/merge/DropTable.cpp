/*
 * Draws one item guid at random, by weights or by cumulative thresholds. Init must run before a
 * Weight draw: Get takes its range from the sum kept there and returns an empty string while that
 * sum is 0.
 */
#include "game/merge/DropTable.h"

#include "engine/core/Random.h"

#include <algorithm>

namespace Vornik {

void DropTable::Init() {
    if (calcType != CalcType::Weight) return;
    _maxWeight = 0;
    for (Drop& d : drops) {
        d.value = std::max(0.0f, d.value);
        _maxWeight += d.value;
    }
    std::stable_sort(drops.begin(), drops.end(),
                     [](const Drop& a, const Drop& b) { return a.value < b.value; });
}

std::string DropTable::Get(engine::Random& random) const {
    const bool weight = calcType == CalcType::Weight;
    const float top = weight ? _maxWeight : kPercentTotal;
    if (drops.empty() || top <= 0) return {};
    float r = random.Range(0.0f, top);
    for (const Drop& d : drops) {
        // A zero weight never wins, not even on a draw of exactly 0.
        if (weight && d.value <= 0) continue;
        if (r <= d.value) return d.item;
        // Weights 1 and 3 with r = 2.5: the first fails and leaves 1.5, which the second covers.
        if (weight) r -= d.value;
    }
    return {};
}

}  // namespace Vornik
