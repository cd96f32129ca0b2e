#pragma once
#include "game/framework/BigNumber.h"

#include <string>
#include <string_view>

namespace Vornik {

// How big numbers read, chosen by the player in the settings.
enum class Notation {
    Letters,      // 1.5K, 2.0aa
    Scientific,   // 1.50e45: one digit before the point
    Engineering,  // 15.0e45: three digits, the exponent a multiple of 3
};
inline constexpr int kNotationCount = 3;

// Short display text for big numbers: the mantissa with one decimal and a thousands suffix (1.5K).
class BigNumberFormatter {
public:
    // One character per power of 1000; the leading space stands for exponent 0 and is never printed.
    static constexpr std::string_view BASE_FORMAT = " KMBtqQsSondUDT";

    // The mantissa as "0.0", then the suffix of exponent / 3: a character of format, or past its end
    // two lower-case letters (aa, ab, ... zz). Past "zz" there is no suffix left, and the exponent is
    // written out instead (1.0e+2073). For reading, the number is first brought to the mantissa that
    // is shown: one that would round to 1000.0 moves to the next suffix (999.96K is 1.0M) and one
    // below 1 with a positive exponent moves down; a number below 1 is written as it is (0.5 is 0.5,
    // never 500.0 with a suffix).
    static std::string Format(const BigNumber& number, std::string_view format);
    // In one notation, with BASE_FORMAT for letters. Below 1000 every notation reads the same.
    static std::string Format(const BigNumber& number, Notation notation);
    // In the player's notation: what every number on screen goes through.
    static std::string Format(const BigNumber& number);
    // A stat or any plain double for reading: below 1000 with at most one decimal and no trailing
    // ".0" ("22.1", "150"), above in the player's notation.
    static std::string FormatAmount(double value);
    // A percentage for reading: two decimals at most below 1 % (0.25%, 0.5%), else one at most
    // (12.5%, 150%), never trailing zeros.
    static std::string FormatPercent(double percent);

    // The player's notation, process-wide: the settings set it at start-up and when it changes.
    static Notation notation() { return _notation; }
    static void SetNotation(Notation n) { _notation = n; }
    // The mantissa as "0.0", then the power of ten: 1.5e+3, 500.0e-3.
    static std::string Format10(const BigNumber& number);

    // value with one decimal, rounded half away from zero on its 15 significant digits (so 1.45 gives
    // 1.5 although the double is a hair below). Always '.' as the separator, whatever the locale, so
    // the same text shows on every phone and in the tests. A value that rounds to zero shows without
    // a sign; NaN shows as 0.0.
    static std::string FormatOneDecimal(double value);

private:
    static inline Notation _notation = Notation::Letters;
};

}  // namespace Vornik
