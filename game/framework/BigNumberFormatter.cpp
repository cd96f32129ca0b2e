#include "game/framework/BigNumberFormatter.h"
#include "engine/compat/CharConv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace Vornik {

namespace {

// A double is printed from this many significant digits before the one-decimal rounding, as the
// custom numeric format "0.0" does; it hides the binary noise of values such as 1.45.
constexpr int kSignificantDigits = 15;
constexpr std::size_t kLettersInAlphabet = 26;
// Largest text: sign, 309 integer digits (largest double), a carry digit, '.', one decimal, and the
// longest suffix (an "e+" and a 20-character int64).
constexpr std::size_t kBufferSize = 360;

// Below this magnitude the quick route applies: value × 10 is computed to within half an ulp of
// 1e10 (under 1e-6), and the 15-digit rounding moves it by at most 5e-6; a fraction further than
// kTieMargin from one half therefore rounds the same way as the exact 15 digits would.
constexpr double kQuickLimit = 1e9;
constexpr double kTieMargin = 1e-4;

// |value| × 10 rounded to an integer through double arithmetic; false when value is too large or too
// close to a tie for that to be certain.
bool QuickTenths(double value, uint64_t& tenths) {
    double magnitude = std::fabs(value);
    if (!(magnitude < kQuickLimit)) return false;
    double scaled = magnitude * 10.0;
    auto whole = static_cast<uint64_t>(scaled);
    double fraction = scaled - static_cast<double>(whole);  // exact
    if (std::fabs(fraction - 0.5) < kTieMargin) return false;
    tenths = whole + (fraction > 0.5 ? 1 : 0);
    return true;
}

// A display text of at most 8 characters held in a register, first character in the lowest byte: the
// everyday mantissa (-999.9) with a two-letter suffix fits. Built without loops or stores of single
// characters that a wider load would then have to wait for.
struct PackedText {
    uint64_t chars = 0;
    int length = 0;

    void Push(char c) { chars |= uint64_t{static_cast<unsigned char>(c)} << (8 * length++); }
    std::string ToString() const {
        // Fixed-size copies into the string's inline buffer compile to single stores; a copy of
        // unknown length would cost a library call that outweighs the formatting itself.
        std::string text(sizeof chars, '\0');
        std::memcpy(text.data(), &chars, sizeof chars);
        text.resize(length);
        return text;
    }
};
constexpr uint64_t kPackedTenthsLimit = 10000;  // up to 999.9

PackedText PackOneDecimal(bool negative, uint64_t tenths) {
    uint64_t integer = tenths / 10;
    int digits = 1 + (integer >= 10) + (integer >= 100);
    uint64_t word = uint64_t('0' + integer / 100) | uint64_t('0' + integer / 10 % 10) << 8 |
                    uint64_t('0' + integer % 10) << 16 | uint64_t('.') << 24 |
                    uint64_t('0' + tenths % 10) << 32;
    PackedText text;
    text.chars = word >> (8 * (3 - digits));
    text.length = digits + 2;
    if (negative && tenths != 0) {
        text.chars = text.chars << 8 | '-';
        ++text.length;
    }
    return text;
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
    // to_chars writes no terminator, so the exponent is read within [e, sciEnd) only.
    const char* e = static_cast<const char*>(std::memchr(sci, 'e', sciEnd - sci));
    int exp10 = 0;
    std::from_chars(e + 2, sciEnd, exp10);
    if (e[1] == '-') exp10 = -exp10;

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
    uint64_t tenths;
    if (!QuickTenths(value, tenths)) return WriteOneDecimalGeneral(value, out);
    if (value < 0 && tenths != 0) *out++ = '-';
    out = std::to_chars(out, out + 24, tenths / 10).ptr;
    *out++ = '.';
    *out++ = static_cast<char>('0' + tenths % 10);
    return out;
}

char* WriteExponent(int64_t exponent, char* out) {
    *out++ = 'e';
    if (exponent >= 0) *out++ = '+';
    return std::to_chars(out, out + 24, exponent).ptr;
}

// The suffix of exponent in format, in suffix; returns its length, or -1 past "zz", where the
// letters would run into punctuation and then non-ASCII bytes and the exponent is written instead.
int Suffix(int64_t exponent, std::string_view format, char suffix[2]) {
    // |exponent| in unsigned arithmetic: defined for the lowest int64 too.
    uint64_t k = exponent < 0 ? 0 - static_cast<uint64_t>(exponent) : static_cast<uint64_t>(exponent);
    uint64_t idx = k / 3;
    if (idx < format.size()) {
        if (k < 3) return 0;
        suffix[0] = format[idx];
        return 1;
    }
    uint64_t j = idx - format.size();
    if (j / kLettersInAlphabet >= kLettersInAlphabet) return -1;
    suffix[0] = static_cast<char>('a' + j / kLettersInAlphabet);
    suffix[1] = static_cast<char>('a' + j % kLettersInAlphabet);
    return 2;
}

// A mantissa at or above this shows as 1000.0 with one decimal, so it reads as the next suffix.
constexpr double kOneDecimalRollover = 999.95;
constexpr int64_t kThousandExponent = 3;
// Below this power of ten a double is zero anyway.
constexpr int64_t kSmallestPower = -400;
// Scientific and engineering show three significant digits.
constexpr int kSignificant = 3;

// The number as it is read: a positive exponent under a mantissa below 1 moves down (a difference
// the arithmetic left unnormalised), and a mantissa at or above rollAt moves up, as often as needed
// (a caller's unnormalised 5000K is 5.0M).
BigNumber ForReading(const BigNumber& n, double rollAt) {
    double m = BigNumber::Finite(n.value);
    int64_t e = n.exponent;
    if (m == 0) return BigNumber(0.0, 0);
    while (std::fabs(m) < 1 && e >= kThousandExponent) {
        m *= 1000;
        e -= kThousandExponent;
    }
    while (std::fabs(m) >= rollAt && e <= std::numeric_limits<int64_t>::max() - kThousandExponent) {
        m /= 1000;
        e += kThousandExponent;
    }
    return BigNumber(m, e);
}

// A number below 1 (a negative exponent) written as the plain decimal it is.
std::string Plain(const BigNumber& n) {
    const double v =
        n.exponent < kSmallestPower ? 0.0 : n.value * std::pow(10.0, static_cast<double>(n.exponent));
    return BigNumberFormatter::FormatOneDecimal(v);
}

// m (|m| in [1, 1000)) at exponent e (≥ 3) as "<digits>e<exponent>", with kSignificant digits; the
// scientific form puts one digit before the point and moves the others into the exponent.
std::string WithPower(double m, int64_t e, bool scientific) {
    double magnitude = std::fabs(m);
    int integerDigits = magnitude >= 100 ? 3 : magnitude >= 10 ? 2 : 1;
    // Rounded to the shown digits first, so a carry (9.996 → 10.0, 999.6 → 1000) is seen as one.
    const double scale = std::pow(10.0, kSignificant - integerDigits);
    magnitude = std::round(magnitude * scale) / scale;
    if (magnitude >= std::pow(10.0, integerDigits)) ++integerDigits;
    if (integerDigits > kSignificant) {
        magnitude /= 1000;
        e += kThousandExponent;
        integerDigits = 1;
    }
    if (scientific) {
        magnitude /= std::pow(10.0, integerDigits - 1);
        e += integerDigits - 1;
        integerDigits = 1;
    }
    char out[96];
    std::snprintf(out, sizeof out, "%s%.*fe%lld", m < 0 ? "-" : "", kSignificant - integerDigits, magnitude,
                  static_cast<long long>(e));
    return out;
}

}  // namespace

std::string BigNumberFormatter::Format(const BigNumber& number, Notation notation) {
    if (notation == Notation::Letters) return Format(number, BASE_FORMAT);
    const BigNumber n = ForReading(number, kOneDecimalRollover);
    if (n.exponent < kThousandExponent) return Format(n, BASE_FORMAT);
    if (notation == Notation::Scientific) {
        // The scientific exponent is any integer: the mantissa's own digits move into it.
        return WithPower(n.value, n.exponent, true);
    }
    return WithPower(n.value, n.exponent, false);
}

std::string BigNumberFormatter::Format(const BigNumber& number) {
    return Format(number, _notation);
}

std::string BigNumberFormatter::FormatAmount(double value) {
    value = BigNumber::Finite(value);
    if (std::fabs(value) < kOneDecimalRollover) {
        std::string text = FormatOneDecimal(value);
        if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
        return text;
    }
    // Negative amounts are not big numbers: the sign goes in front of the magnitude's text.
    const std::string magnitude = Format(BigNumber(std::fabs(value)));
    return value < 0 ? "-" + magnitude : magnitude;
}

std::string BigNumberFormatter::FormatPercent(double percent) {
    percent = BigNumber::Finite(percent);
    if (std::fabs(percent) < 1 && percent != 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", percent);
        std::string s = text;
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
        return (s == "0" || s == "-0" ? std::string("0") : s) + "%";
    }
    return FormatAmount(percent) + "%";
}

std::string BigNumberFormatter::FormatOneDecimal(double value) {
    char text[kBufferSize];
    return std::string(text, WriteOneDecimal(value, text));
}

std::string BigNumberFormatter::Format(const BigNumber& shown, std::string_view format) {
    const BigNumber number = ForReading(shown, kOneDecimalRollover);
    if (number.exponent < 0) return Plain(number);
    char suffix[2];
    int suffixLength = Suffix(number.exponent, format, suffix);
    double value = BigNumber::Finite(number.value);
    uint64_t tenths;
    if (suffixLength >= 0 && QuickTenths(value, tenths) && tenths < kPackedTenthsLimit) {
        PackedText text = PackOneDecimal(value < 0, tenths);
        for (int i = 0; i < suffixLength; ++i) text.Push(suffix[i]);
        return text.ToString();
    }
    char text[kBufferSize];
    char* end = WriteOneDecimal(value, text);
    if (suffixLength < 0) {
        end = WriteExponent(number.exponent, end);
    } else {
        end = std::copy(suffix, suffix + suffixLength, end);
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
