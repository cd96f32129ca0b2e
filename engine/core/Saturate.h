#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace engine {

// Numbers read from a save, a content file or a request can be anything. Converting a double to an
// integer outside the integer's range, or adding past its end, is undefined behaviour; these helpers
// stop at the nearest end instead (NaN reads as 0).

// Bounds of I as doubles: the lower one is exact (zero or a power of two), the upper one is
// max() + 1, also a power of two, taken as exclusive (max() itself may round up past the range).
template <typename I>
constexpr double kLowest = static_cast<double>(std::numeric_limits<I>::min());
template <typename I>
constexpr double kAbove = static_cast<double>(std::numeric_limits<I>::max() / 2 + 1) * 2.0;

// Whether `d` is a whole number that `I` holds exactly.
template <typename I>
bool FitsExactly(double d) {
    static_assert(std::is_integral_v<I>);
    return std::isfinite(d) && d == std::trunc(d) && d >= kLowest<I> && d < kAbove<I>;
}

template <typename I>
I SaturatingCast(double d) {
    static_assert(std::is_integral_v<I>);
    if (std::isnan(d)) return 0;
    if (d <= kLowest<I>) return std::numeric_limits<I>::min();
    if (d >= kAbove<I>) return std::numeric_limits<I>::max();
    return static_cast<I>(d);
}

// A double narrowed to float, the infinities and out-of-range values stopping at the largest float.
inline float SaturatingFloat(double d) {
    if (std::isnan(d)) return 0.0f;
    constexpr double m = std::numeric_limits<float>::max();
    return static_cast<float>(d < -m ? -m : (d > m ? m : d));
}

// a + b, stopping at the type's ends.
template <typename I>
I SaturatingAdd(I a, I b) {
    I out;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return b > 0 ? std::numeric_limits<I>::max() : std::numeric_limits<I>::min();
}

// a - b, stopping at the type's ends.
template <typename I>
I SaturatingSub(I a, I b) {
    I out;
    if (!__builtin_sub_overflow(a, b, &out)) return out;
    return b < 0 ? std::numeric_limits<I>::max() : std::numeric_limits<I>::min();
}

// a * b, stopping at the type's ends.
template <typename I>
I SaturatingMul(I a, I b) {
    I out;
    if (!__builtin_mul_overflow(a, b, &out)) return out;
    return ((a < 0) != (b < 0)) ? std::numeric_limits<I>::min() : std::numeric_limits<I>::max();
}

}  // namespace engine
