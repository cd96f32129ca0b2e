#pragma once
#include "game/progression/Modifier.h"
#include "game/progression/StatType.h"

#include <string>
#include <vector>

namespace Vornik {

// One stat folded from its modifiers: (base + sum of Add and AddPercent) × (1 + sum of Multiply), in
// single precision, recomputed lazily on the first read after a change. The base is the type's
// (1 for the five multipliers, 0 otherwise), not `baseValue`.
//
// The stat keeps copies of its modifiers: they are skin data that never changes while equipped, and a
// copy cannot dangle when the skin's object goes away.
class Stat {
public:
    Stat() = default;
    explicit Stat(StatType t) : type(t) {}

    StatType type = StatType::NONE;
    // Carried for content; the computation does not read it.
    float baseValue = 0;

    float value() const;
    // A null modifier is logged and ignored.
    void AddModifier(const Modifier* mod);
    void AddModifier(const Modifier& mod) { AddModifier(&mod); }
    void ClearAllModifiers();
    const std::vector<Modifier>& modifiers() const { return _listMods; }

    // The display name ("Damage", "Life max"...); "NO_NAME_SET" for types without one.
    static std::string PrintStatName(StatType type);
    // 1 for the multiplier types, 0 for every other value.
    static float GetBaseValue(StatType type);

private:
    void ComputeValue() const;

    mutable float _value = 0;
    mutable bool _isDirty = true;
    std::vector<Modifier> _listMods;
};

}  // namespace Vornik
