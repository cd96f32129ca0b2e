#pragma once
// <charconv> with floating-point to_chars and from_chars on every toolchain the game builds with.
// The browser toolchain's standard library (libc++ before 14) converts only integers, so there the
// floating-point overloads come from engine::compat, written on the C library with the standard's
// results: the shortest text that reads back as the same value (fixed or scientific, whichever is
// shorter) or printf's forms for a given precision; reading takes no leading space or '+', and a
// value out of range is reported and left untouched. engine::compat is compiled everywhere, so the
// desktop tests hold it to the standard library's answers.
#include <charconv>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#define VORNIK_CHARCONV_COMPAT 1
#endif

namespace engine::compat {
namespace detail {

// The overload without a format: not one of the named formats.
constexpr auto kPlain = static_cast<std::chars_format>(0);

template <class T>
inline T ReadBack(const char* text) {
    if constexpr (sizeof(T) == sizeof(float))
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

// printf's %e form with the fewest significant digits that read back as `value`.
template <class T>
inline int ShortestScientific(T value, char* buf, size_t size) {
    constexpr int kMaxPrecision = sizeof(T) == sizeof(float) ? 8 : 16;
    for (int precision = 0; precision < kMaxPrecision; ++precision) {
        const int n = std::snprintf(buf, size, "%.*e", precision, static_cast<double>(value));
        if (ReadBack<T>(buf) == value) return n;
    }
    return std::snprintf(buf, size, "%.*e", kMaxPrecision, static_cast<double>(value));
}

// The same digits without an exponent: "1.5e+02" becomes "150", "1.5e-03" becomes "0.0015".
inline std::string FixedFromScientific(const char* sci) {
    std::string sign, digits;
    const char* p = sci;
    if (*p == '-') sign = *p++;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    const int exp10 = *p == 'e' ? std::atoi(p + 1) : 0;
    const int n = static_cast<int>(digits.size());
    if (exp10 >= n - 1) return sign + digits + std::string(static_cast<size_t>(exp10 - n + 1), '0');
    if (exp10 >= 0)
        return sign + digits.substr(0, static_cast<size_t>(exp10) + 1) + "." +
               digits.substr(static_cast<size_t>(exp10) + 1);
    return sign + "0." + std::string(static_cast<size_t>(-exp10 - 1), '0') + digits;
}

inline std::to_chars_result Put(char* first, char* last, const char* text, size_t n) {
    if (n > static_cast<size_t>(last - first)) return {last, std::errc::value_too_large};
    std::memcpy(first, text, n);
    return {first + n, std::errc{}};
}

template <class T>
inline std::to_chars_result Shortest(char* first, char* last, T value, std::chars_format fmt) {
    char sci[64];
    if (!std::isfinite(value)) {
        const char* text = std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan")
                           : value < 0       ? "-inf"
                                             : "inf";
        return Put(first, last, text, std::strlen(text));
    }
    const int n = ShortestScientific(value, sci, sizeof sci);
    const std::string fixed = FixedFromScientific(sci);
    bool useFixed = fmt == std::chars_format::fixed;
    if (fmt == std::chars_format::general) {
        // printf's %g choice at its default precision of 6, with the shortest digits.
        const int exp10 = std::atoi(std::strchr(sci, 'e') + 1);
        useFixed = exp10 >= -4 && exp10 < 6;
    } else if (fmt == kPlain) {
        useFixed = fixed.size() <= static_cast<size_t>(n);  // plain: the shorter, fixed on a tie
    }
    if (useFixed) return Put(first, last, fixed.data(), fixed.size());
    return Put(first, last, sci, static_cast<size_t>(n));
}

template <class T>
inline std::to_chars_result WithPrecision(char* first, char* last, T value, std::chars_format fmt,
                                          int precision) {
    if (precision < 0) precision = 6;
    const char* pattern = fmt == std::chars_format::scientific ? "%.*e"
                          : fmt == std::chars_format::fixed    ? "%.*f"
                          : fmt == std::chars_format::hex      ? "%.*a"
                                                               : "%.*g";
    const int n = std::snprintf(nullptr, 0, pattern, precision, static_cast<double>(value));
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, precision, static_cast<double>(value));
    return Put(first, last, text.data(), static_cast<size_t>(n));
}

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

inline bool MatchWord(const char*& p, const char* last, const char* word) {
    const char* q = p;
    for (; *word; ++word, ++q)
        if (q == last || (*q | 0x20) != *word) return false;
    p = q;
    return true;
}

template <class T>
inline std::from_chars_result Read(const char* first, const char* last, T& value, std::chars_format fmt) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (MatchWord(p, last, "inf")) {
        const char* q = p;
        if (MatchWord(q, last, "inity")) p = q;
    } else if (MatchWord(p, last, "nan")) {
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (IsDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
    } else {
        int digits = 0;
        for (; p != last && IsDigit(*p); ++p) ++digits;
        if (p != last && *p == '.')
            for (++p; p != last && IsDigit(*p); ++p) ++digits;
        if (digits == 0) return {first, std::errc::invalid_argument};
        bool exponent = false;
        if (fmt != std::chars_format::fixed && p != last && (*p == 'e' || *p == 'E')) {
            const char* q = p + 1;
            if (q != last && (*q == '+' || *q == '-')) ++q;
            if (q != last && IsDigit(*q)) {
                while (q != last && IsDigit(*q)) ++q;
                p = q;
                exponent = true;
            }
        }
        if (fmt == std::chars_format::scientific && !exponent) return {first, std::errc::invalid_argument};
    }
    const std::string text(first, p);
    errno = 0;
    char* end = nullptr;
    T parsed;
    if constexpr (sizeof(T) == sizeof(float))
        parsed = std::strtof(text.c_str(), &end);
    else
        parsed = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
    // Underflow to a subnormal still reads; only a value lost to infinity or zero is out of range.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {p, std::errc::result_out_of_range};
    value = parsed;
    return {p, std::errc{}};
}

}  // namespace detail

template <class T>
inline std::to_chars_result ToChars(char* first, char* last, T value) {
    return detail::Shortest(first, last, value, detail::kPlain);
}
template <class T>
inline std::to_chars_result ToChars(char* first, char* last, T value, std::chars_format fmt) {
    return detail::Shortest(first, last, value, fmt);
}
template <class T>
inline std::to_chars_result ToChars(char* first, char* last, T value, std::chars_format fmt, int precision) {
    return detail::WithPrecision(first, last, value, fmt, precision);
}
template <class T>
inline std::from_chars_result FromChars(const char* first, const char* last, T& value,
                                        std::chars_format fmt = std::chars_format::general) {
    return detail::Read(first, last, value, fmt);
}

}  // namespace engine::compat

#if VORNIK_CHARCONV_COMPAT
namespace std {

inline to_chars_result to_chars(char* first, char* last, float value) {
    return engine::compat::ToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return engine::compat::ToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt) {
    return engine::compat::ToChars(first, last, value, fmt);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt) {
    return engine::compat::ToChars(first, last, value, fmt);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt, int precision) {
    return engine::compat::ToChars(first, last, value, fmt, precision);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt, int precision) {
    return engine::compat::ToChars(first, last, value, fmt, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
    return engine::compat::FromChars(first, last, value, fmt);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
    return engine::compat::FromChars(first, last, value, fmt);
}

}  // namespace std
#endif
