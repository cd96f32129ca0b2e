#include "game/progression/Modifier.h"

#include "game/progression/Stat.h"

#include <fmt/format.h>

#include <cmath>

namespace Vornik {

namespace {

constexpr float kPercent = 100.0f;

// Whole-number text of a float, halves away from zero (12.5 shows as 13), never "-0".
std::string WholeNumber(float v) {
    const float r = std::round(v) + 0.0f;
    return fmt::format("{:.0f}", r);
}

}  // namespace

std::string Modifier::GetModText() const {
    std::string text = "+";
    if (modifierType == ModifierType::Multiply || modifierType == ModifierType::AddPercent)
        text += WholeNumber(value * kPercent) + "%";
    else
        text += WholeNumber(value);
    return text + " " + Stat::PrintStatName(statTypeModified) + "!";
}

}  // namespace Vornik
