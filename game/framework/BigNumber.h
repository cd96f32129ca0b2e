#pragma once
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>

namespace Vornik {

// Coin amounts: value × 10^exponent. The operations keep a positive mantissa in [1, 1000) and the
// exponent a multiple of 3, so the exponent maps straight onto a thousands suffix.
//
// Several behaviours are the game's rules and are kept on purpose:
// - subtraction with a.exponent >= b.exponent keeps the magnitude of the difference but not its sign;
// - comparisons look at the exponent first, so they only order normalised numbers;
// - two equal numbers compare as greater (a > b is !(a < b));
// - a zero, negative or NaN double operand acts as zero.
//
// Non-finite doubles never get in: NaN becomes zero and ±infinity the largest finite double, both in
// the constructors and wherever an intermediate mantissa overflows. Exponent arithmetic saturates at
// the int64 limits instead of wrapping. So finite numbers in give finite numbers out, and a save never
// sees NaN or infinity (ToJson also cleans a field that was written by hand).
//
// Hot operations are inline and never allocate; the rare slow paths live in the .cpp file.
struct BigNumber {
    double value = 0;
    int64_t exponent = 0;

    constexpr BigNumber() = default;
    // Stored as given, without normalisation (only a non-finite mantissa is made finite).
    constexpr BigNumber(double mantissa, int64_t exp)
        : value(Finite(mantissa)), exponent(mantissa != mantissa ? 0 : exp) {}
    explicit BigNumber(double value) : BigNumber(Normalize(value)) {}
    explicit BigNumber(float value) : BigNumber(Normalize(static_cast<double>(value))) {}
    explicit BigNumber(int value) : BigNumber(Normalize(static_cast<double>(value))) {}

    // (mantissa, exponent) with the mantissa in [1, 1000) and the exponent a multiple of 3; any value
    // that is not a positive number (zero, negative, NaN) gives zero.
    static BigNumber Normalize(double value) {
        // Every operation on normalised operands lands in [1e-3, 1e6). There each third gives what the
        // general log10 route gives, without its cost (and without its rounding at 10^3k - ε). An
        // unchanged mantissa is the usual case; a crossing of 1 or 1000 is picked without branching,
        // as sums and products of unrelated amounts cross unpredictably.
        if (value >= 1.0 && value < 1000.0) return Raw(value, 0);
        if (value >= 1e-3 && value < 1e6) {
            const bool up = value < 1.0;
            const bool down = value >= 1000.0;
            const double scaled = down ? value / 1000.0 : value;
            return Raw(up ? value * 1000.0 : scaled, 3 * (int64_t{down} - int64_t{up}));
        }
        return NormalizeSlow(value);
    }

    // a rewritten to b's exponent when a's is smaller: the mantissa divided by 1000 per 3 of exponent,
    // as one division by the whole power (the low digits fall off with a single rounding).
    static BigNumber AlignAToB(BigNumber a, const BigNumber& b) {
        if (a.exponent >= b.exponent) return a;
        uint64_t gap = ExponentGap(a, b);
        if (gap > kShortAlignGap || b.exponent > kShortAlignMaxTarget) return AlignFar(a, b);
        a.value = AlignedValue(a, b);
        a.exponent += 3 * static_cast<int64_t>((gap + 2) / 3);
        return a;
    }

    // low's mantissa as it reads at high's exponent (high.exponent >= low.exponent).
    static double AlignedValue(const BigNumber& low, const BigNumber& high) {
        uint64_t gap = ExponentGap(low, high);
        // Neighbouring amounts (coins and a price) are the usual case; as predicted branches they keep
        // the division off the dependency on the exponents.
        if (gap == 0) return low.value;
        if (gap == 3) return low.value / 1000.0;
        if (gap > kShortAlignGap) {
            // More than 10^30 apart, a mantissa under 10^13 times the other's reads as less than
            // half a unit in the last place of it: the sum or difference is the larger operand,
            // so there is nothing to divide. Only odd unnormalised mantissas take the exact way.
            if (std::fabs(low.value) < std::fabs(high.value) * 1e13) return 0.0;
            return AlignFar(low, high).value;
        }
        return low.value / kPowersOf1000[(gap + 2) / 3];
    }

    bool Equals(const BigNumber& other) const {
        return (exponent == other.exponent) & (value == other.value);
    }
    // Ordering through this is not offered: use the operators.
    [[noreturn]] int CompareTo(const BigNumber& other) const;

    // The sum of two exponents, held at the int64 limits instead of overflowing.
    static int64_t AddExponents(int64_t a, int64_t b) {
        int64_t sum;
        if (!__builtin_add_overflow(a, b, &sum)) return sum;
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    static int64_t SubtractExponents(int64_t a, int64_t b) {
        int64_t diff;
        if (!__builtin_sub_overflow(a, b, &diff)) return diff;
        return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }

    // NaN → 0, ±infinity → ±largest finite double; anything else unchanged.
    static constexpr double Finite(double v) {
        if (v != v) return 0;
        if (v > std::numeric_limits<double>::max()) return std::numeric_limits<double>::max();
        if (v < -std::numeric_limits<double>::max()) return -std::numeric_limits<double>::max();
        return v;
    }

    // n shifted by exponent; a zero mantissa always comes out as the plain zero (0, 0), so that a sum
    // or product that normalised to nothing cannot outrank real amounts through its exponent.
    static BigNumber Scaled(const BigNumber& n, int64_t exponent) {
        if (n.value == 0) return BigNumber();
        return Raw(n.value, AddExponents(n.exponent, exponent));
    }

private:
    // Exponent gaps up to this are aligned in the header with one division from the table; the
    // target bound keeps the aligned exponent (at most 2 past the target) inside int64.
    static constexpr uint64_t kShortAlignGap = 30;
    static constexpr int64_t kShortAlignMaxTarget = std::numeric_limits<int64_t>::max() - 3;
    static constexpr double kPowersOf1000[] = {1.0, 1e3, 1e6, 1e9, 1e12, 1e15, 1e18, 1e21, 1e24, 1e27, 1e30};
    static_assert(std::size(kPowersOf1000) == kShortAlignGap / 3 + 1);

    // high.exponent - low.exponent for high.exponent >= low.exponent; exact in unsigned arithmetic
    // for any pair of int64 exponents.
    static uint64_t ExponentGap(const BigNumber& low, const BigNumber& high) {
        return static_cast<uint64_t>(high.exponent) - static_cast<uint64_t>(low.exponent);
    }

    // For mantissas already known to be finite.
    static constexpr BigNumber Raw(double mantissa, int64_t exp) {
        BigNumber n;
        n.value = mantissa;
        n.exponent = exp;
        return n;
    }

    static BigNumber NormalizeSlow(double value);
    static BigNumber AlignFar(BigNumber a, const BigNumber& b);
};

static_assert(sizeof(BigNumber) == 16, "BigNumber is passed by value as two machine words");

inline BigNumber operator+(BigNumber a, BigNumber b) {
    if (a.value == 0) return b;
    if (b.value == 0) return a;
    // The addend with the smaller exponent is aligned onto the other, and the sum taken at the
    // larger exponent (a's when they are equal). A double sum does not depend on operand order.
    if (a.exponent >= b.exponent)
        return BigNumber::Scaled(BigNumber::Normalize(a.value + BigNumber::AlignedValue(b, a)), a.exponent);
    return BigNumber::Scaled(BigNumber::Normalize(BigNumber::AlignedValue(a, b) + b.value), b.exponent);
}

// Only amounts already known to be affordable (b <= a) are subtracted by the game, where both rules
// below give the exact difference. Otherwise: with a.exponent >= b.exponent the sign is lost; with
// a.exponent < b.exponent the result is a raw, possibly negative, mantissa.
inline BigNumber operator-(BigNumber a, BigNumber b) {
    if (a.value == 0) return BigNumber(-b.value, b.exponent);
    if (b.value == 0) return a;
    if (a.exponent < b.exponent) {
        double d = BigNumber::AlignedValue(a, b) - b.value;
        if (d == 0) return BigNumber();
        int64_t exp = b.exponent;
        // Bounded: |d| >= the smallest subnormal, so at most ~108 steps before |d| >= 1.
        while (exp >= 1 && std::fabs(d) < 1) {
            d *= 1000.0;
            exp -= 3;
        }
        return BigNumber(d, exp);
    }
    return BigNumber::Scaled(BigNumber::Normalize(std::fabs(a.value - BigNumber::AlignedValue(b, a))),
                             a.exponent);
}

inline BigNumber operator*(BigNumber a, BigNumber b) {
    if (a.value == 0 || b.value == 0) return BigNumber();
    return BigNumber::Scaled(BigNumber::Normalize(a.value * b.value),
                             BigNumber::AddExponents(a.exponent, b.exponent));
}

// Division by zero gives zero.
inline BigNumber operator/(BigNumber a, BigNumber b) {
    if (a.value == 0 || b.value == 0) return BigNumber();
    return BigNumber::Scaled(BigNumber::Normalize(a.value / b.value),
                             BigNumber::SubtractExponents(a.exponent, b.exponent));
}

// A double operand goes through Normalize first: zero, negative and NaN act as zero.
inline BigNumber operator+(BigNumber a, double d) {
    return a + BigNumber(d);
}
inline BigNumber operator-(BigNumber a, double d) {
    return a - BigNumber(d);
}
inline BigNumber operator*(BigNumber a, double d) {
    return a * BigNumber(d);
}
inline BigNumber operator/(BigNumber a, double d) {
    return a / BigNumber(d);
}

inline BigNumber& operator+=(BigNumber& a, BigNumber b) {
    return a = a + b;
}
inline BigNumber& operator-=(BigNumber& a, BigNumber b) {
    return a = a - b;
}
inline BigNumber& operator*=(BigNumber& a, BigNumber b) {
    return a = a * b;
}
inline BigNumber& operator/=(BigNumber& a, BigNumber b) {
    return a = a / b;
}
inline BigNumber& operator+=(BigNumber& a, double d) {
    return a = a + d;
}
inline BigNumber& operator-=(BigNumber& a, double d) {
    return a = a - d;
}
inline BigNumber& operator*=(BigNumber& a, double d) {
    return a = a * d;
}
inline BigNumber& operator/=(BigNumber& a, double d) {
    return a = a / d;
}

// Remainders are not offered; both throw std::logic_error("not implemented").
[[noreturn]] BigNumber operator%(BigNumber a, BigNumber b);
[[noreturn]] BigNumber operator%(BigNumber a, double d);

inline bool operator==(const BigNumber& a, const BigNumber& b) {
    return a.Equals(b);
}
inline bool operator!=(const BigNumber& a, const BigNumber& b) {
    return !(a == b);
}
// The comparisons combine their parts with & and | rather than && and ||: no branch to mispredict.
inline bool operator<(const BigNumber& a, const BigNumber& b) {
    return (a.exponent < b.exponent) | ((a.exponent == b.exponent) & (a.value < b.value));
}
// Not the mirror of <: equal numbers compare as greater.
inline bool operator>(const BigNumber& a, const BigNumber& b) {
    return !(a < b);
}
inline bool operator<=(const BigNumber& a, const BigNumber& b) {
    return (a.exponent < b.exponent) | ((a.exponent == b.exponent) & (a.value <= b.value));
}
inline bool operator>=(const BigNumber& a, const BigNumber& b) {
    return (a.exponent > b.exponent) | ((a.exponent == b.exponent) & (a.value >= b.value));
}

// The persisted record, fields in declaration order: {"value":1.5,"exponent":3}. Doubles are written
// in shortest round-trip form; a NaN mantissa is written as zero and an infinite one as the largest
// finite double.
std::string ToJson(const BigNumber& number);
// False (and out untouched) for anything that is not such a record with a finite number "value" and
// an integer "exponent" in int64 range. Unknown extra keys are ignored. Never throws.
bool FromJson(std::string_view text, BigNumber& out) noexcept;

// base^exponent as a big number, for the curves that grow with the level (prices, coins, rewards).
// The double power overflows near 10^308 (1.1 at level ~7,450); past that the result is rebuilt
// from its logarithm, so it keeps growing instead of sticking at the largest double, and saturates
// only at the largest exponent. A base that is not positive, or a non-finite input, gives zero
// (1 for the exponent 0).
BigNumber BigPower(double base, double exponent);

// A float from a double that may lie past the floats' range: ±the largest float instead of an
// infinity, 0 instead of NaN. Stats, hit points and damage that grow with a level go through it.
float SaturatedFloat(double value);

}  // namespace Vornik
