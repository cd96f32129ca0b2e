#pragma once
#include "game/framework/BigNumber.h"

#include <string>
#include <string_view>

namespace Vornik {

// Short display text for big numbers: the mantissa with one decimal and a thousands suffix (1.5K).
class BigNumberFormatter {
public:
    // One character per power of 1000; the leading space stands for exponent 0 and is never printed.
    static constexpr std::string_view BASE_FORMAT = " KMBtqQsSondUDT";

    // The mantissa as "0.0" (not renormalised: 999.96 with exponent 3 shows as 1000.0K), then the
    // suffix of |exponent| / 3: a character of format, or past its end two lower-case letters
    // (aa, ab, ... zz). Negative exponents take the suffix of their absolute value. Past "zz" there is
    // no suffix left, and the exponent is written out instead (1.0e+2073).
    static std::string Format(const BigNumber& number, std::string_view format);
    // The mantissa as "0.0", then the power of ten: 1.5e+3, 500.0e-3.
    static std::string Format10(const BigNumber& number);

    // value with one decimal, rounded half away from zero on its 15 significant digits (so 1.45 gives
    // 1.5 although the double is a hair below). Always '.' as the separator, whatever the locale, so
    // the same text shows on every phone and in the tests. A value that rounds to zero shows without
    // a sign; NaN shows as 0.0.
    static std::string FormatOneDecimal(double value);
};

}  // namespace Vornik
