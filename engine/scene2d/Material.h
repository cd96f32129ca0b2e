#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/render/Color.h"

#include <algorithm>
#include <string>

namespace engine {

// How a world renderer shades what it draws, on top of its own `color` tint. A flat stand-in for a
// shader: the game swaps a renderer's material for a short hit blink and puts the old one back.
//
//   drawn = lerp(primitive colour × renderer colour × material.color, flashColor, flash × flashColor.a)
//
// The alpha of what is drawn comes from the first product only, so a flashed sprite keeps its
// outline and its see-through shadow. `flash` 1 with a white flashColor paints the whole sprite
// white: the usual hit blink (a multiplier alone cannot brighten dark parts).
//
// Renderers hold their material by value, so changing one renderer's material never touches
// another's. `name` only tells materials apart (a blink already running is recognised by it).
struct Material {
    std::string name;
    Rgba color;       // white: colours as authored
    Rgba flashColor;  // white
    float flash = 0;  // 0..1

    void Fields(FieldVisitor& v) {
        v("name", name);
        v("color", color);
        v("flashColor", flashColor);
        v("flash", flash);
    }

    float FlashAmount() const { return std::clamp(flash, 0.0f, 1.0f) * std::clamp(flashColor.a, 0.0f, 1.0f); }
    // Pulls an already tinted colour toward the flash colour; alpha unchanged.
    Color Flashed(Color c) const {
        const float t = FlashAmount();
        if (t <= 0) return c;
        return {c.r + (flashColor.r - c.r) * t, c.g + (flashColor.g - c.g) * t,
                c.b + (flashColor.b - c.b) * t, c.a};
    }
};

inline Color AsColor(const Rgba& c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace engine
