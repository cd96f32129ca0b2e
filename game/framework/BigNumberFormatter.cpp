#include "game/framework/BigNumberFormatter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Vornik {

namespace {

// A double is printed from this many significant digits before the one-decimal rounding, as the
// custom numeric format "0.0" does; it hides the binary noise of values such as 1.45.
constexpr int kSignificantDigits = 15;
constexpr std::size_t kLettersInAlphabet = 26;
// Largest text: sign, 309 integer digits (largest double), a carry digit, '.', one decimal, and the
// longest suffix (an "e+" and a 20-character int64).
constexpr std::size_t kBufferSize = 360;

constexpr uint64_t kPowersOf5[] = {1ull,
                                   5ull,
                                   25ull,
                                   125ull,
                                   625ull,
                                   3125ull,
                                   15625ull,
                                   78125ull,
                                   390625ull,
                                   1953125ull,
                                   9765625ull,
                                   48828125ull,
                                   244140625ull,
                                   1220703125ull,
                                   6103515625ull,
                                   30517578125ull,
                                   152587890625ull,
                                   762939453125ull,
                                   3814697265625ull,
                                   19073486328125ull,
                                   95367431640625ull,
                                   476837158203125ull,
                                   2384185791015625ull,
                                   11920928955078125ull,
                                   59604644775390625ull,
                                   298023223876953125ull,
                                   1490116119384765625ull,
                                   7450580596923828125ull};
constexpr uint64_t kPowersOf10[] = {1ull,
                                    10ull,
                                    100ull,
                                    1000ull,
                                    10000ull,
                                    100000ull,
                                    1000000ull,
                                    10000000ull,
                                    100000000ull,
                                    1000000000ull,
                                    10000000000ull,
                                    100000000000ull,
                                    1000000000000ull,
                                    10000000000000ull,
                                    100000000000000ull,
                                    1000000000000000ull};
constexpr uint64_t kLowest15Digits = kPowersOf10[kSignificantDigits - 1];
constexpr uint64_t kPast15Digits = kPowersOf10[kSignificantDigits];
// The fast route covers decimal exponents in this range: the scale 10^(14 - exp10) stays within the
// table of powers of 5, and the one decimal lies within the 15 significant digits.
constexpr int kFastLowestExp10 = -13;
constexpr int kFastHighestExp10 = 13;

// |value| × 10^scale rounded to an integer (ties to even, as the library rounds), exactly, from the
// bits of the double: mantissa × 2^binaryExp × 5^scale × 2^scale in 128-bit arithmetic.
uint64_t ScaleExactly(uint64_t mantissa, int binaryExp, int scale) {
    unsigned __int128 x = static_cast<unsigned __int128>(mantissa) * kPowersOf5[scale];
    int shift = binaryExp + scale;
    if (shift >= 0) return static_cast<uint64_t>(x << shift);
    int s = -shift;
    if (s >= 128) return 0;
    unsigned __int128 q = x >> s;
    unsigned __int128 rest = x - (q << s);
    unsigned __int128 half = static_cast<unsigned __int128>(1) << (s - 1);
    if (rest > half || (rest == half && (q & 1))) ++q;
    return static_cast<uint64_t>(q);
}

// The same digits as the general route for 1e-13 <= |value| < 1e13, without going through text.
// Returns nullptr when value is outside that range.
char* WriteOneDecimalFast(double value, char* out) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    int biased = static_cast<int>((bits >> 52) & 0x7ff);
    if (biased == 0 || biased == 0x7ff) return nullptr;  // zero, subnormal, infinity, NaN
    uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    int binaryExp = biased - 1075;  // |value| = mantissa × 2^binaryExp
    // floor(log10 |value|), from the binary exponent; may be one too low, corrected below.
    int exp10 = static_cast<int>(std::floor((binaryExp + 52) * 0.30102999566398120));
    if (exp10 < kFastLowestExp10 || exp10 > kFastHighestExp10) return nullptr;
    uint64_t digits = ScaleExactly(mantissa, binaryExp, kSignificantDigits - 1 - exp10);
    if (digits >= kPast15Digits) {
        ++exp10;
        if (exp10 > kFastHighestExp10) return nullptr;
        digits = ScaleExactly(mantissa, binaryExp, kSignificantDigits - 1 - exp10);
    }
    if (digits == kPast15Digits) {  // 9.99...95 rounded up to the next power of ten
        digits = kLowest15Digits;
        ++exp10;
    }
    // digits: the 15 significant digits; keep those down to the first decimal, half away from zero.
    int drop = kSignificantDigits - (exp10 + 2);
    uint64_t tenths;
    if (drop <= 0) {
        tenths = digits * kPowersOf10[-drop];
    } else if (drop > kSignificantDigits) {
        tenths = 0;
    } else {
        uint64_t unit = kPowersOf10[drop];
        tenths = digits / unit;
        if ((digits % unit) * 2 >= unit) ++tenths;
    }
    if (value < 0 && tenths != 0) *out++ = '-';
    out = std::to_chars(out, out + 24, tenths / 10).ptr;
    *out++ = '.';
    *out++ = static_cast<char>('0' + tenths % 10);
    return out;
}

// The general route, for any finite value: the correctly rounded 15 digits from the library.
char* WriteOneDecimalGeneral(double value, char* out) {
    char sci[32];
    // "d.dddddddddddddde+XX": 15 significant digits, correctly rounded.
    auto [sciEnd, ec] = std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific,
                                      kSignificantDigits - 1);
    (void)ec;  // 32 characters always suffice
    char digits[kSignificantDigits];
    digits[0] = sci[0];
    std::memcpy(digits + 1, sci + 2, kSignificantDigits - 1);
    const char* e = static_cast<const char*>(std::memchr(sci, 'e', sciEnd - sci));
    int exp10 = std::atoi(e + 2) * (e[1] == '-' ? -1 : 1);

    // kept = the value × 10 as a decimal integer, rounded half away from zero at the first dropped
    // digit. Slot 0 is left free for a carry out of the leading digit (99.96 → 100.0).
    char kept[kBufferSize];
    char* first = kept + 1;
    int keep = exp10 + 2;  // integer digits plus the one decimal
    int length;
    if (keep <= 0) {
        // Below 0.1: only a hundredths digit of 5 or more (keep == 0) rounds up to 0.1.
        first[0] = keep == 0 && digits[0] >= '5' ? '1' : '0';
        length = 1;
    } else {
        int fromDigits = std::min(keep, kSignificantDigits);
        std::memcpy(first, digits, fromDigits);
        std::memset(first + fromDigits, '0', keep - fromDigits);
        length = keep;
        if (keep < kSignificantDigits && digits[keep] >= '5') {
            int i = length - 1;
            while (i >= 0 && first[i] == '9') first[i--] = '0';
            if (i >= 0) {
                ++first[i];
            } else {
                *--first = '1';
                ++length;
            }
        }
    }

    bool zero = std::all_of(first, first + length, [](char c) { return c == '0'; });
    if (value < 0 && !zero) *out++ = '-';
    if (length == 1) {
        *out++ = '0';
    } else {
        // Only a zero value has a leading zero here ("00"), and it prints as "0".
        int integerDigits = length - 1;
        const char* start = first;
        while (integerDigits > 1 && *start == '0') ++start, --integerDigits;
        out = std::copy(start, start + integerDigits, out);
    }
    *out++ = '.';
    *out++ = first[length - 1];
    return out;
}

// Writes value with one decimal at out and returns the end. out must hold kBufferSize characters.
char* WriteOneDecimal(double value, char* out) {
    value = BigNumber::Finite(value);
    if (char* end = WriteOneDecimalFast(value, out)) return end;
    return WriteOneDecimalGeneral(value, out);
}

char* WriteExponent(int64_t exponent, char* out) {
    *out++ = 'e';
    if (exponent >= 0) *out++ = '+';
    return std::to_chars(out, out + 24, exponent).ptr;
}

}  // namespace

std::string BigNumberFormatter::FormatOneDecimal(double value) {
    char text[kBufferSize];
    return std::string(text, WriteOneDecimal(value, text));
}

std::string BigNumberFormatter::Format(const BigNumber& number, std::string_view format) {
    char text[kBufferSize];
    char* end = WriteOneDecimal(number.value, text);
    // |exponent| in unsigned arithmetic: defined for the lowest int64 too.
    uint64_t k = number.exponent < 0 ? 0 - static_cast<uint64_t>(number.exponent)
                                     : static_cast<uint64_t>(number.exponent);
    uint64_t idx = k / 3;
    if (idx < format.size()) {
        if (k >= 3) *end++ = format[idx];
    } else {
        uint64_t j = idx - format.size();
        if (j / kLettersInAlphabet < kLettersInAlphabet) {
            *end++ = static_cast<char>('a' + j / kLettersInAlphabet);
            *end++ = static_cast<char>('a' + j % kLettersInAlphabet);
        } else {
            // Past "zz" the letters would run into punctuation and then non-ASCII bytes.
            end = WriteExponent(number.exponent, end);
        }
    }
    return std::string(text, end);
}

std::string BigNumberFormatter::Format10(const BigNumber& number) {
    char text[kBufferSize];
    char* end = WriteOneDecimal(number.value, text);
    end = WriteExponent(number.exponent, end);
    return std::string(text, end);
}

}  // namespace Vornik
