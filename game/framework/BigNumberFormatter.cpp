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
// The inline capacity of std::string in the standard libraries we build with.
constexpr std::ptrdiff_t kInlineText = 15;

// Below this magnitude the quick route applies: value × 10 is computed to within half an ulp of
// 1e10 (under 1e-6), and the 15-digit rounding moves it by at most 5e-6; a fraction further than
// kTieMargin from one half therefore rounds the same way as the exact 15 digits would.
constexpr double kQuickLimit = 1e9;
constexpr double kTieMargin = 1e-4;

// value with one decimal through double arithmetic, or nullptr when value is too large or too close
// to a tie for that to be certain.
char* WriteOneDecimalQuick(double value, char* out) {
    double magnitude = std::fabs(value);
    if (!(magnitude < kQuickLimit)) return nullptr;
    double scaled = magnitude * 10.0;
    auto whole = static_cast<uint64_t>(scaled);
    double fraction = scaled - static_cast<double>(whole);  // exact
    if (std::fabs(fraction - 0.5) < kTieMargin) return nullptr;
    uint64_t tenths = whole + (fraction > 0.5 ? 1 : 0);
    if (value < 0 && tenths != 0) *out++ = '-';
    char reversed[24];
    char* r = reversed;
    uint64_t integer = tenths / 10;
    do {
        *r++ = static_cast<char>('0' + integer % 10);
        integer /= 10;
    } while (integer != 0);
    while (r != reversed) *out++ = *--r;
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
    if (char* end = WriteOneDecimalQuick(value, out)) return end;
    return WriteOneDecimalGeneral(value, out);
}

char* WriteExponent(int64_t exponent, char* out) {
    *out++ = 'e';
    if (exponent >= 0) *out++ = '+';
    return std::to_chars(out, out + 24, exponent).ptr;
}

// Display texts are short: char by char they go straight into the string's inline buffer, where a
// copy of unknown length would cost a library call that outweighs the formatting itself.
std::string ToString(const char* begin, const char* end) {
    std::string text;
    if (end - begin > kInlineText) {
        text.assign(begin, end);
    } else {
        for (const char* c = begin; c != end; ++c) text.push_back(*c);
    }
    return text;
}

}  // namespace

std::string BigNumberFormatter::FormatOneDecimal(double value) {
    char text[kBufferSize];
    return ToString(text, WriteOneDecimal(value, text));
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
    return ToString(text, end);
}

std::string BigNumberFormatter::Format10(const BigNumber& number) {
    char text[kBufferSize];
    char* end = WriteOneDecimal(number.value, text);
    end = WriteExponent(number.exponent, end);
    return ToString(text, end);
}

}  // namespace Vornik
