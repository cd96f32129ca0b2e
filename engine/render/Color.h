#pragma once
#include <string_view>

namespace engine {

// A colour with straight (not premultiplied) alpha; every channel is 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    // "#RRGGBB" or "#RRGGBBAA" (either case). Leaves `out` untouched and returns false otherwise.
    static bool FromHex(std::string_view hex, Color& out);
    // A hex colour or one of the usual rich-text names ("yellow", "red", "white"...).
    static bool FromName(std::string_view name, Color& out);
    // 0..255 per channel, as content and screenshots count them.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Channel-wise product: a tint of white leaves a colour as it is.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

}  // namespace engine
