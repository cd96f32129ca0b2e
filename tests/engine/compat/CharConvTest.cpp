/*
 * Compares ToChars and FromChars of engine::compat with std::to_chars and std::from_chars on the
 * same input, so the standard library supplies the expected answers and none are written out here.
 * Writing is compared as text, reading as error code and value and, for doubles, also the stopping
 * point. A last test sends finite doubles through both directions and expects the same number
 * back.
 */
#include "engine/compat/CharConv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// The browser build's conversions must give the desktop library's answers, character for character:
// saves and big numbers are written and read through them.
template <class T>
std::string StdText(T v, std::chars_format fmt, int precision) {
    char buf[128];
    // A negative precision selects the overload without one, which writes the shortest text that
    // still reads back as the same value.
    auto r = precision < 0 ? std::to_chars(buf, buf + sizeof buf, v, fmt)
                           : std::to_chars(buf, buf + sizeof buf, v, fmt, precision);
    // The conversion writes no terminating zero, so the length has to come from the returned
    // pointer.
    return std::string(buf, r.ptr);
}
template <class T>
std::string CompatText(T v, std::chars_format fmt, int precision) {
    char buf[128];
    auto r = precision < 0 ? engine::compat::ToChars(buf, buf + sizeof buf, v, fmt)
                           : engine::compat::ToChars(buf, buf + sizeof buf, v, fmt, precision);
    return std::string(buf, r.ptr);
}

// Edge values: negative zero must keep its sign in the text, 0.1 and 1.0 / 3 have no exact binary
// form, and 5e-324 is the smallest subnormal.
const double kDoubles[] = {0.0,
                           -0.0,
                           1.0,
                           -1.5,
                           0.1,
                           1.0 / 3,
                           150,
                           1e20,
                           1e21,
                           1.5e-7,
                           123456789012345678.0,
                           0.0015,
                           5e-324,
                           std::numeric_limits<double>::max(),
                           2.5e15,
                           1e100,
                           65536.5,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
// Floats need their own shortest form: 0.1f must give 0.1, not the 0.10000000149011612 it becomes
// as a double. 16777216 is 2^24, above which not every whole number has a float.
const float kFloats[] = {0.0f, 1.0f, 0.1f, -2.75f, 3.4028235e38f, 1e-45f, 16777216.0f, 1e7f, 123.456f, 0.3f};

TEST(CharConvCompat, WritesWhatTheStandardLibraryWrites) {
    for (auto fmt : {std::chars_format::general, std::chars_format::scientific, std::chars_format::fixed}) {
        for (double v : kDoubles) {
            // The largest double has 309 digits in fixed form and would not fit the 128 characters
            // of the buffers. These bounds also pass over the infinities and both zeros; 0.0f in
            // the float table still covers zero in fixed form.
            if (fmt == std::chars_format::fixed && (std::fabs(v) > 1e30 || std::fabs(v) < 1e-30))
                continue;  // hundreds of digits
            EXPECT_EQ(CompatText(v, fmt, -1), StdText(v, fmt, -1)) << v;
            // Precision means different things per format: 65536.5 with 3 gives 6.55e+04 in
            // general, 6.554e+04 in scientific and 65536.500 in fixed.
            EXPECT_EQ(CompatText(v, fmt, 3), StdText(v, fmt, 3)) << v;
        }
        for (float v : kFloats) {
            if (fmt == std::chars_format::fixed && std::fabs(v) > 1e30f) continue;
            EXPECT_EQ(CompatText(v, fmt, -1), StdText(v, fmt, -1)) << v;
        }
    }
    char buf[128];
    for (double v : kDoubles) {  // the plain overload
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        char mine[128];
        auto m = engine::compat::ToChars(mine, mine + sizeof mine, v);
        EXPECT_EQ(std::string(mine, m.ptr), std::string(buf, r.ptr)) << v;
    }
    char small[3];
    // 1234.5 needs six characters and only three are there, so the call must report an error
    // rather than write past the end.
    EXPECT_EQ(engine::compat::ToChars(small, small + sizeof small, 1234.5).ec, std::errc::value_too_large);
}

TEST(CharConvCompat, ReadsWhatTheStandardLibraryReads) {
    struct Case {
        const char* text;
        std::chars_format fmt;
    };
    // The texts probe where reading stops and what is refused. "1e" and "1e+" read as 1 and stop
    // at the e, "0x10" reads as 0 and stops at the x, and a leading plus or space is an error. The
    // format matters too: "1e5" as fixed stops after the 1, while "15" as scientific fails for
    // want of an exponent.
    const Case cases[] = {{"1.5", std::chars_format::general},    {"-0.25e3x", std::chars_format::general},
                          {"1e", std::chars_format::general},     {"1e+", std::chars_format::general},
                          {".5", std::chars_format::general},     {"5.", std::chars_format::general},
                          {"+1", std::chars_format::general},     {" 1", std::chars_format::general},
                          {"", std::chars_format::general},       {"-", std::chars_format::general},
                          {".", std::chars_format::general},      {"1e500", std::chars_format::general},
                          {"1e-400", std::chars_format::general}, {"4e-320", std::chars_format::general},
                          {"inf", std::chars_format::general},    {"-Infinity", std::chars_format::general},
                          {"nan", std::chars_format::general},    {"1e5", std::chars_format::fixed},
                          {"15", std::chars_format::scientific},  {"1.5E2", std::chars_format::scientific},
                          {"0x10", std::chars_format::general},   {"12abc", std::chars_format::general}};
    for (const Case& c : cases) {
        const char* end = c.text + std::string(c.text).size();
        // Both start from the same value, so a failed read that leaves its output alone compares
        // equal, and one that overwrites it shows up.
        double want = 7, got = 7;
        const auto w = std::from_chars(c.text, end, want, c.fmt);
        const auto g = engine::compat::FromChars(c.text, end, got, c.fmt);
        EXPECT_EQ(g.ec, w.ec) << c.text;
        EXPECT_EQ(g.ptr - c.text, w.ptr - c.text) << c.text;
        // NaN is not equal to itself, so it needs its own check.
        if (std::isnan(want))
            EXPECT_TRUE(std::isnan(got)) << c.text;
        else
            EXPECT_EQ(got, want) << c.text;
        // The range depends on the type: 4e-320 is a subnormal double but far below the smallest
        // float.
        float wantF = 7, gotF = 7;
        const auto wf = std::from_chars(c.text, end, wantF, c.fmt);
        const auto gf = engine::compat::FromChars(c.text, end, gotF, c.fmt);
        EXPECT_EQ(gf.ec, wf.ec) << c.text;
        if (!std::isnan(wantF)) {
            EXPECT_EQ(gotF, wantF) << c.text;
        }
    }
}

TEST(CharConvCompat, ShortestTextReadsBackExactly) {
    for (double v : kDoubles) {
        if (!std::isfinite(v)) continue;
        char buf[64];
        auto r = engine::compat::ToChars(buf, buf + sizeof buf, v);
        double back = 0;
        engine::compat::FromChars(buf, r.ptr, back);
        EXPECT_EQ(back, v) << std::string(buf, r.ptr);
    }
}

}  // namespace
