#pragma once

namespace Vornik {

// One request to change the speed of the game. A plain value: entries with the same weight, type and
// scale are the same entry, which is how a caller recognises its own entry later (`IsActive`).
struct TimeScaler {
    enum class Type {
        None = 0,            // ignored
        Multiplicative = 1,  // multiplies what the lower weights produced
        Additive = 2,        // adds to it
        fix = 3,             // replaces it, discarding every lower weight
    };

    // Lower weights apply first, so the highest weight has the last word.
    int weight = 0;
    Type type = Type::None;
    float scale = 0;

    bool operator==(const TimeScaler&) const = default;
};

}  // namespace Vornik
