/*
 * Folds a stat's modifiers into one number and caches it. Adding or clearing modifiers only marks
 * the cache dirty; the next value() call recomputes the total and removes the mark, so several
 * changes in a row cost one pass.
 */
#include "game/progression/Stat.h"

#include "engine/core/Log.h"

namespace Vornik {

namespace {
constexpr const char* kNoName = "NO_NAME_SET";
}

float Stat::value() const {
    if (_isDirty) ComputeValue();
    return _value;
}

void Stat::AddModifier(const Modifier* mod) {
    if (!mod) {
        engine::Log::Error("mod is null");
        return;
    }
    _listMods.push_back(*mod);
    _isDirty = true;
}

void Stat::ClearAllModifiers() {
    _listMods.clear();
    // Without the mark, the next read would still return the total of the modifiers just removed.
    _isDirty = true;
}

// With a base of 1, one Add of 0.5 and two Multiply of 0.25 give 1.5 × 1.5 = 2.25: the Multiply
// fractions are summed, not compounded. With a base of 0 and no additive part the result stays 0,
// whatever the multipliers.
void Stat::ComputeValue() const {
    float additive = GetBaseValue(type);
    float multiplier = 1.0f;
    // AddPercent adds its fraction exactly like Add: the two differ only in how they are shown.
    for (const Modifier& m : _listMods)
        if (m.modifierType == ModifierType::Add || m.modifierType == ModifierType::AddPercent)
            additive += m.value;
    for (const Modifier& m : _listMods)
        if (m.modifierType == ModifierType::Multiply) multiplier += m.value;
    _value = additive * multiplier;
    _isDirty = false;
}

std::string Stat::PrintStatName(StatType type) {
    switch (type) {
        case StatType::GlobalCritBase:
            return "Global critical chance";
        case StatType::AttackSpeedMultiplier:
            return "Attack speed";
        case StatType::AttackDamageMultiplier:
            return "Damage";
        case StatType::LifeMultiplier:
            return "Life max";
        case StatType::LifeRegenMultiplier:
            return "Life Regen";
        case StatType::GoldDropMultiplier:
            return "Gold drop";
        case StatType::RewardNbBase:
            return "Reward on level end";
        default:
            return kNoName;
    }
}

float Stat::GetBaseValue(StatType type) {
    switch (type) {
        case StatType::AttackSpeedMultiplier:
        case StatType::AttackDamageMultiplier:
        case StatType::LifeMultiplier:
        case StatType::LifeRegenMultiplier:
        case StatType::GoldDropMultiplier:
            return 1.0f;
        default:
            return 0.0f;
    }
}

}  // namespace Vornik
