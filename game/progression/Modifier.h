#pragma once
#include "engine/core/FieldVisitor.h"
#include "game/progression/StatType.h"

#include <cstdint>
#include <string>

namespace Vornik {

enum class ModifierType : int32_t { Add = 0, Multiply = 1, AddPercent = 2 };
inline constexpr const char* kModifierTypeNames[] = {"Add", "Multiply", "AddPercent"};

// Where a modifier comes from; informative only, the computation ignores it.
enum class SlotType : int32_t { Skin = 0 };
inline constexpr const char* kSlotTypeNames[] = {"Skin"};

// One change to one stat, authored on skins. For Multiply and AddPercent `value` is a fraction
// (0.25 = 25 %); for Add it is an absolute amount.
struct Modifier {
    float value = 0;
    ModifierType modifierType = ModifierType::Add;
    StatType statTypeModified = StatType::NONE;
    SlotType slotType = SlotType::Skin;

    // "+25% Damage!" for a Multiply or AddPercent of 0.25 on the damage multiplier, "+2 Global critical
    // chance!" for an Add of 2: the percentage or the amount as a whole number, rounded half away from
    // zero.
    std::string GetModText() const;

    void Fields(engine::FieldVisitor& v) {
        v("value", value);
        v.NamedEnum("modifierType", modifierType, kModifierTypeNames);
        v.NamedEnum("statTypeModified", statTypeModified, kStatTypeNames);
        v.NamedEnum("slotType", slotType, kSlotTypeNames);
    }
};

}  // namespace Vornik
