/*
 * Pins down the arithmetic, comparison, JSON form and text formatting of BigNumber, a double
 * mantissa paired with a 64-bit power-of-ten exponent. Most tests are tables whose operands come
 * from N() and whose results are compared field by field through Same(), so they fix the exact
 * representation as well as the amount. The formatter tests compare text, and one of them checks
 * the quick routes against a separate rounding built on snprintf. The chosen notation is shared
 * state, so the test that changes it ends by setting Letters again.
 */
#include "game/framework/BigNumber.h"
#include "game/framework/BigNumberFormatter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <vector>

using Vornik::BigNumber;
using Vornik::BigNumberFormatter;
using Vornik::Notation;

namespace {

// The edges of double and int64_t that the tables feed in. kTiny is the smallest subnormal, about
// 4.9e-324, far below the smallest normal double that min() would give.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();
constexpr int64_t kExpMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kExpMin = std::numeric_limits<int64_t>::min();

// Uses the constructor that does not normalise, so a table can state operands such as (1500, 0)
// that the one-argument form would turn into (1.5, 3).
BigNumber N(double value, int64_t exponent) {
    return BigNumber(value, exponent);
}

::testing::AssertionResult Same(const BigNumber& actual, const BigNumber& expected) {
    // Exact on both fields, with no tolerance: (1500, 0) and (1.5, 3) are the same amount but not
    // the same here. Zero and minus zero do match, and a NaN mantissa matches nothing.
    if (actual.value == expected.value && actual.exponent == expected.exponent)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.value << ", " << actual.exponent << "), want ("
                                         << expected.value << ", " << expected.exponent << ")";
}

bool Normalised(const BigNumber& n) {
    // Holds for positive amounts only; the plain zero (0, 0) fails the first test. The remainder
    // also works below zero, where -324 % 3 is 0 and -323 % 3 is -2.
    return n.value >= 1 && n.value < 1000 && n.exponent % 3 == 0;
}

}  // namespace

TEST(BigNumberTest, IsASixteenByteValue) {
    // A double and an int64_t fill the 16 bytes exactly, so adding a field, or a copy constructor
    // of its own, stops the build here.
    static_assert(sizeof(BigNumber) == 16);
    static_assert(std::is_trivially_copyable_v<BigNumber>);
    EXPECT_TRUE(Same(BigNumber(), N(0, 0)));
}

TEST(BigNumberTest, NormalizeKeepsTheMantissaBetweenOneAndAThousand) {
    struct Case {
        double in;
        BigNumber out;
    };
    // The exponent is the multiple of three that leaves a mantissa from 1 up to 1000: 0.05 is 50 ×
    // 10^-3 and 2.5e-7 is 250 × 10^-9. Zero, negative numbers and NaN all end as (0, 0).
    const Case cases[] = {
        {1500, N(1.5, 3)},
        {999, N(999, 0)},
        {1000, N(1, 3)},
        {1'000'000, N(1, 6)},
        {123'456'789, N(123.456789, 6)},
        {0.5, N(500, -3)},
        {0.05, N(50, -3)},
        {0.001, N(1, -3)},
        {1e300, N(1, 300)},
        {2.5e-7, N(250, -9)},
        {0, N(0, 0)},
        {-5, N(0, 0)},
        {-0.0, N(0, 0)},
        {kNaN, N(0, 0)},
        {-kInf, N(0, 0)},
        // Saturates rather than taking log10 of infinity.
        {kInf, BigNumber::Normalize(kMax)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Same(BigNumber::Normalize(c.in), c.out)) << "Normalize(" << c.in << ")";
    }
    // The ends of the double range and values just under a power of a thousand, where a rounded
    // logarithm or division could leave a mantissa of exactly 1000 or slightly below 1.
    for (double extreme : {kMax, kTiny, 1e-310, 999.9999999999999, 999999.9999999999}) {
        EXPECT_TRUE(Normalised(BigNumber::Normalize(extreme))) << extreme;
    }
    // The largest double is about 1.797e308. Rounding 308 down to a multiple of three gives 306
    // and leaves 179.77; the tolerance allows for rounding in the scaling.
    EXPECT_NEAR(BigNumber::Normalize(kMax).value, 179.76931348623157, 1e-12);
    EXPECT_EQ(BigNumber::Normalize(kMax).exponent, 306);
    EXPECT_EQ(BigNumber::Normalize(kTiny).exponent, -324);
}

TEST(BigNumberTest, ConstructorsNormaliseExceptTheTwoArgumentOne) {
    EXPECT_TRUE(Same(BigNumber(0), N(0, 0)));
    EXPECT_TRUE(Same(BigNumber(1500), N(1.5, 3)));
    EXPECT_TRUE(Same(BigNumber(2500.0f), N(2.5, 3)));
    EXPECT_TRUE(Same(BigNumber(0.5), N(500, -3)));
    // Both fields stay as given, even an exponent of 1 that is no multiple of three.
    BigNumber raw(1500.0, 1);
    EXPECT_EQ(raw.value, 1500.0);
    EXPECT_EQ(raw.exponent, 1);
}

TEST(BigNumberTest, AlignAToBDividesOnlyTheSmallerExponent) {
    EXPECT_TRUE(Same(BigNumber::AlignAToB(N(1500, 0), N(1, 6)), N(0.0015, 6)));
    // Alignment moves in whole thousands: exponent 1 is below 3, so one step divides 7 by 1000 and
    // lands on 4.
    EXPECT_TRUE(Same(BigNumber::AlignAToB(N(7, 1), N(1, 3)), N(7.0 / 1000, 4)));  // overshoots by one
    EXPECT_TRUE(Same(BigNumber::AlignAToB(N(5, 6), N(1, 0)), N(5, 6)));
    // A gap of 10^18 orders of magnitude answers at once instead of looping.
    EXPECT_TRUE(Same(BigNumber::AlignAToB(N(5, 0), N(1, 3'000'000'000'000'000'000)),
                     N(0, 3'000'000'000'000'000'000)));
    // The distance between these two exponents does not fit in an int64_t, so a plain subtraction
    // to measure the gap would overflow.
    EXPECT_TRUE(Same(BigNumber::AlignAToB(N(5, kExpMin), N(1, kExpMax)), N(0, kExpMax)));
}

TEST(BigNumberTest, ArithmeticTable) {
    enum Op { Add, Sub, Mul, Div };
    struct Case {
        BigNumber a;
        Op op;
        BigNumber b;
        BigNumber want;
        const char* why;
    };
    // The exponent gap alone does not tell whether an addend matters. 1e25 with exponent 0 is 33
    // orders below (1, 33) by exponent, yet 1e25 / 1e33 is 1e-8, which a double mantissa still
    // holds, giving 1.00000001. With 999.9 in its place the share is near 1e-30 and disappears.
    const Case cases[] = {
        {N(999, 0), Add, N(1, 0), N(1, 3), "carry into the next suffix"},
        {N(1, 6), Add, N(500, 0), N(1.0005, 6), "smaller addend aligned"},
        {N(500, 0), Add, N(1, 6), N(1.0005, 6), "either side may be the smaller"},
        {N(1, 300), Add, N(1, 0), N(1, 300), "far smaller addend vanishes"},
        {N(999.9, 0), Add, N(999.9, 33), N(999.9, 33), "just past the table: the larger operand"},
        {N(1, 0), Sub, N(5, 60), N(-5, 60), "far larger subtrahend: raw negative"},
        {N(1e25, 0), Add, N(1, 33), N(1.00000001, 33), "an unnormalised far addend still counts"},
        {N(0, 0), Add, N(5, 3), N(5, 3), "zero plus"},
        {N(5, 3), Add, N(0, 9), N(5, 3), "plus a zero mantissa"},
        {N(-5, 3), Add, N(2, 3), N(0, 0), "a non-positive sum is the plain zero"},

        {N(1, 3), Sub, N(1, 0), N(999, 0), "borrow from the suffix"},
        {N(5, 6), Sub, N(5, 6), N(0, 0), "equal amounts leave the plain zero"},
        {N(1, 0), Sub, N(2, 0), N(1, 0), "sign lost when a.exponent >= b.exponent"},
        {N(1, 0), Sub, N(1, 3), N(-999, 0), "raw negative when a.exponent < b.exponent"},
        {N(0, 0), Sub, N(5, 3), N(-5, 3), "zero minus"},
        {N(5, 3), Sub, N(0, 0), N(5, 3), "minus zero"},
        {N(1000, 0), Sub, N(1, 3), N(0, 0), "unnormalised equal amounts"},
        {N(1000, 2'999'999'999'999'999'997), Sub, N(1, 3'000'000'000'000'000'000), N(0, 0),
         "no countdown over a huge exponent"},

        {N(2, 3), Mul, N(3, 3), N(6, 6), "exponents add"},
        {N(20, 3), Mul, N(50, 3), N(1, 9), "product renormalised"},
        {N(5, 3), Mul, N(0, 0), N(0, 0), "times zero"},
        {N(1, 3), Div, N(2, 0), N(500, 0), "exponents subtract"},
        {N(1, 0), Div, N(1, 3), N(1, -3), "below one"},
        {N(2, 3), Div, N(0, 0), N(0, 0), "division by zero is zero"},
        {N(0, 0), Div, N(2, 3), N(0, 0), "zero divided"},
    };
    for (const Case& c : cases) {
        BigNumber got;
        switch (c.op) {
            case Add:
                got = c.a + c.b;
                break;
            case Sub:
                got = c.a - c.b;
                break;
            case Mul:
                got = c.a * c.b;
                break;
            case Div:
                got = c.a / c.b;
                break;
        }
        EXPECT_TRUE(Same(got, c.want)) << c.why;
    }
}

TEST(BigNumberTest, DoubleOperandsGoThroughNormalize) {
    EXPECT_TRUE(Same(N(5, 3) * 0.0, N(0, 0)));
    // The double is normalised before the operation, so -2.0 arrives as zero. Adding or
    // subtracting it changes nothing, and dividing by it follows the rule that division by zero is
    // zero.
    EXPECT_TRUE(Same(N(5, 3) + -2.0, N(5, 3)));
    EXPECT_TRUE(Same(N(5, 3) - -2.0, N(5, 3)));
    EXPECT_TRUE(Same(N(5, 3) / -2.0, N(0, 0)));
    EXPECT_TRUE(Same(N(1.5, 3) * 2.0, N(3, 3)));
    EXPECT_TRUE(Same(N(1, 3) / 4.0, N(250, 0)));
    EXPECT_TRUE(Same(N(1, 3) + 1500.0, N(2.5, 3)));

    BigNumber sum;
    BigNumber price(1.0);
    for (int i = 0; i < 3; ++i) {
        // Adds 1, 10 and 100 for a sum of 111, while the price grows to 1000 and is stored as (1,
        // 3).
        sum += price;
        price *= 10.0;
    }
    EXPECT_TRUE(Same(sum, N(111, 0)));
    EXPECT_TRUE(Same(price, N(1, 3)));
}

TEST(BigNumberTest, ComparisonsLookAtTheExponentFirst) {
    struct Case {
        BigNumber a, b;
        // All six results are spelled out because they do not pair up as opposites: for equal
        // operands both gt and le are true.
        bool eq, ne, lt, gt, le, ge;
    };
    const Case cases[] = {
        // Equal numbers compare as greater.
        {N(1, 3), N(1, 3), true, false, false, true, true, true},
        {N(2, 3), N(1, 3), false, true, false, true, false, true},
        {N(1, 3), N(2, 3), false, true, true, false, true, false},
        {N(1, 6), N(999, 3), false, true, false, true, false, true},
        {N(999, 3), N(1, 6), false, true, true, false, true, false},
        // Unnormalised 1500 against 1000: the exponent decides, the magnitudes do not.
        {N(1500, 0), N(1, 3), false, true, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.a.value << "," << c.a.exponent << ") vs (" << c.b.value
                                        << "," << c.b.exponent << ")");
        EXPECT_EQ(c.a == c.b, c.eq);
        EXPECT_EQ(c.a.Equals(c.b), c.eq);
        EXPECT_EQ(c.a != c.b, c.ne);
        EXPECT_EQ(c.a < c.b, c.lt);
        EXPECT_EQ(c.a > c.b, c.gt);
        EXPECT_EQ(c.a <= c.b, c.le);
        EXPECT_EQ(c.a >= c.b, c.ge);
    }
    // A subtraction down to nothing must not outrank a real amount through a leftover exponent.
    EXPECT_LT(N(5, 6) - N(5, 6), N(1, 0));
}

TEST(BigNumberTest, RemainderAndCompareToAreNotImplemented) {
    // Only std::logic_error is caught, so a different exception type leaves the lambda and fails
    // the test. The message has to match as well.
    auto expectNotImplemented = [](auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "not implemented");
        }
    };
    expectNotImplemented([] { (void)(N(1, 3) % N(1, 0)); });
    expectNotImplemented([] { (void)(N(1, 3) % 2.0); });
    expectNotImplemented([] { (void)N(1, 3).CompareTo(N(1, 0)); });
}

// Non-finite doubles: NaN is zero, infinity is the largest finite double, and no operation on finite
// numbers produces anything else, however extreme (the asan preset also checks exponent overflow).
TEST(BigNumberTest, NonFiniteInputsBecomeFiniteNumbers) {
    EXPECT_TRUE(Same(BigNumber(kNaN), N(0, 0)));
    // With a given exponent, NaN clears the exponent too, while an infinity keeps both the
    // exponent and its sign.
    EXPECT_TRUE(Same(BigNumber(kNaN, 12), N(0, 0)));
    EXPECT_TRUE(Same(BigNumber(kInf, 12), N(kMax, 12)));
    EXPECT_TRUE(Same(BigNumber(-kInf, 12), N(-kMax, 12)));
    EXPECT_TRUE(Same(N(1, 3) + kNaN, N(1, 3)));
    EXPECT_TRUE(Same(N(1, 3) * kNaN, N(0, 0)));
    EXPECT_TRUE(Same(N(1, 3) / kNaN, N(0, 0)));
    EXPECT_TRUE(std::isfinite((N(1, 3) * kInf).value));
    EXPECT_TRUE(std::isfinite((N(1, 3) + kInf).value));

    const std::vector<BigNumber> extremes = {
        N(0, 0),          N(1, 0),
        N(999.9, 3),      N(kMax, 0),
        N(-kMax, 0),      N(kTiny, 0),
        N(-kTiny, 6),     N(-999, 0),
        N(1, kExpMax),    N(1, kExpMin),
        N(kMax, kExpMax), N(kTiny, kExpMin),
        N(500, -3),       N(1, 3'000'000'000'000'000'000),
    };
    // Takes each pair in both orders, since the side with the smaller exponent is the one that
    // gets aligned. The 14 values and four operations give 784 results, among them kMax * kMax and
    // kMax / kTiny, which overflow in plain double arithmetic.
    for (const BigNumber& a : extremes) {
        for (const BigNumber& b : extremes) {
            for (const BigNumber& r : {a + b, a - b, a * b, a / b}) {
                EXPECT_TRUE(std::isfinite(r.value))
                    << a.value << "e" << a.exponent << " op " << b.value << "e" << b.exponent;
            }
        }
    }
}

TEST(BigNumberTest, JsonRecordRoundTripsExactly) {
    EXPECT_EQ(Vornik::ToJson(N(1.5, 3)), R"({"value":1.5,"exponent":3})");
    const BigNumber samples[] = {
        N(1.5, 3),     N(123.456789, 6), N(0.1, 0),  N(1.0 / 3.0, -3),
        N(kMax, 306),  N(kTiny, 0),      N(-999, 0), N(1, kExpMax),
        N(1, kExpMin), N(0, 0),          N(-0.0, 0), BigNumber::Normalize(12345.678901234567),
    };
    for (const BigNumber& n : samples) {
        std::string text = Vornik::ToJson(n);
        // Starts from values that no sample holds, so a reader that leaves a field unwritten
        // cannot pass.
        BigNumber back(42, 42);
        ASSERT_TRUE(Vornik::FromJson(text, back)) << text;
        // Compares bits rather than values, because == would accept a minus zero that came back as
        // plain zero. It also means that 1.0 / 3.0 must be written with enough digits to restore
        // the same double.
        EXPECT_EQ(std::memcmp(&back.value, &n.value, sizeof(double)), 0) << text;
        EXPECT_EQ(back.exponent, n.exponent) << text;
    }
}

TEST(BigNumberTest, JsonNeverWritesNaNOrInfinity) {
    BigNumber hostile;
    hostile.value = kNaN;  // written straight into the public field
    hostile.exponent = 9;
    EXPECT_EQ(Vornik::ToJson(hostile), R"({"value":0.0,"exponent":0})");
    // The exponent is still 9 from above. It survives beside an infinity, which is written as the
    // largest finite double, but was reset to 0 beside the NaN.
    hostile.value = kInf;
    BigNumber back;
    ASSERT_TRUE(Vornik::FromJson(Vornik::ToJson(hostile), back));
    EXPECT_TRUE(Same(back, N(kMax, 9)));
    hostile.value = -kInf;
    ASSERT_TRUE(Vornik::FromJson(Vornik::ToJson(hostile), back));
    EXPECT_TRUE(Same(back, N(-kMax, 9)));
}

TEST(BigNumberTest, FromJsonRefusesWhatIsNotARecord) {
    // The numeric limits are crossed by the least amount on each side: the two long exponents are
    // one above and one below the int64_t range. 1e999 is well-formed JSON but too large for a
    // double.
    const char* bad[] = {
        "",
        "null",
        "[]",
        "{}",
        "1.5",
        R"({"value":1.5})",
        R"({"exponent":3})",
        R"({"value":"1.5","exponent":3})",
        R"({"value":null,"exponent":3})",
        R"({"value":1.5,"exponent":3.5})",
        R"({"value":1.5,"exponent":"3"})",
        R"({"value":1e999,"exponent":3})",
        R"({"value":1.5,"exponent":9223372036854775808})",
        R"({"value":1.5,"exponent":-9223372036854775809})",
        R"({"value":1.5,"exponent":3)",
        R"({"value":1.5,"exponent":3} trailing)",
        "\xff\xfe{",
    };
    for (const char* text : bad) {
        // Refusal must leave the output alone, even when half of the record is good, as in the row
        // with a value and no exponent. Both fields therefore have to be accepted before either is
        // stored.
        BigNumber out(7, 3);
        EXPECT_FALSE(Vornik::FromJson(text, out)) << text;
        EXPECT_TRUE(Same(out, N(7, 3))) << "untouched after " << text;
    }
    BigNumber out;
    // Accepted variations: surrounding spaces, the keys in either order, an integer as the value,
    // and an unknown extra key.
    EXPECT_TRUE(Vornik::FromJson(R"( {"exponent":6,"value":2,"extra":true} )", out));
    EXPECT_TRUE(Same(out, N(2, 6)));
}

TEST(BigNumberFormatterTest, FormatTable) {
    struct Case {
        BigNumber n;
        const char* text;
    };
    // Letter pairs start with aa at exponent 45 and advance every three: 123 is (123 - 45) / 3 =
    // 26 steps on, which is ba. The last pair, zz, falls at 2070, so 999.99 there rounds up past
    // the table and is written as a power of ten.
    const Case cases[] = {
        {N(1.5, 3), "1.5K"},
        {N(123.456789, 6), "123.5M"},
        {N(999, 0), "999.0"},
        // Below 1 a number reads as the decimal it is, never with a thousands suffix.
        {N(500, -3), "0.5"},
        {N(50, -3), "0.1"},
        {N(4, -3), "0.0"},
        {N(999.96, -3), "1.0"},
        {N(1, -2073), "0.0"},
        {N(1, kExpMin), "0.0"},
        {N(-500, -3), "-0.5"},
        // A mantissa that rounds to 1000.0 reads as the next suffix.
        {N(999.94, 3), "999.9K"},
        {N(999.95, 3), "1.0M"},
        {N(999.96, 3), "1.0M"},
        {N(999.96, 0), "1.0K"},
        {N(999.99, 42), "1.0aa"},
        {N(-999.96, 3), "-1.0M"},
        // Unnormalised mantissas are read at their own magnitude.
        {N(5000, 3), "5.0M"},
        {N(0.5, 3), "500.0"},
        {N(1e20, 0), "100.0Q"},
        {N(1, 45), "1.0aa"},
        {N(1, 48), "1.0ab"},
        {N(1, 123), "1.0ba"},
        {N(2, 15), "2.0q"},
        {N(7, 1), "7.0"},
        {N(1, 2070), "1.0zz"},
        {N(999.99, 2070), "1.0e+2073"},
        {N(1, 2073), "1.0e+2073"},
        {N(0, 0), "0.0"},
        {N(0, 45), "0.0"},
        {N(-999, 0), "-999.0"},
        // Rounding half away from zero on 15 significant digits.
        {N(2.25, 0), "2.3"},
        {N(1.45, 0), "1.5"},
        {N(-1.45, 0), "-1.5"},
        {N(0.05, 0), "0.1"},
        {N(0.04, 0), "0.0"},
        {N(-0.04, 0), "0.0"},
        {N(9.95, 0), "10.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BigNumberFormatter::Format(c.n, BigNumberFormatter::BASE_FORMAT), c.text)
            << "(" << c.n.value << ", " << c.n.exponent << ")";
    }
    // Both sides of every suffix's boundary: the last mantissa that stays, the first that rolls.
    const char* suffixes[] = {"", "K", "M", "B", "t", "q", "Q", "s", "S", "o", "n", "d", "U", "D", "T", "aa"};
    // Stops at 14 because the last check reads suffixes[i + 1]: at i = 14 the exponent is 42, and
    // 999.97T rolls over to 1.0aa.
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(BigNumberFormatter::Format(N(1, 3 * i), BigNumberFormatter::BASE_FORMAT),
                  std::string("1.0") + suffixes[i]);
        EXPECT_EQ(BigNumberFormatter::Format(N(999.9, 3 * i), BigNumberFormatter::BASE_FORMAT),
                  std::string("999.9") + suffixes[i]);
        EXPECT_EQ(BigNumberFormatter::Format(N(999.97, 3 * i), BigNumberFormatter::BASE_FORMAT),
                  std::string("1.0") + suffixes[i + 1]);
    }
    BigNumber nan;
    // Set through the field, since the constructors would already have turned NaN into zero.
    nan.value = kNaN;
    EXPECT_EQ(BigNumberFormatter::Format(nan, BigNumberFormatter::BASE_FORMAT), "0.0");
    // About 179.8 × 10^306, and (306 - 45) / 3 = 87 = 3 × 26 + 9, which gives the fourth and tenth
    // letters, d and j.
    EXPECT_EQ(BigNumberFormatter::Format(N(kMax, 0), BigNumberFormatter::BASE_FORMAT), "179.8dj");
}

TEST(BigNumberFormatterTest, NotationsAgreeBelowAThousandAndDifferAbove) {
    struct Case {
        BigNumber n;
        const char* letters;
        const char* scientific;
        const char* engineering;
    };
    // Scientific and Engineering show three significant digits from a thousand up. Scientific
    // always has one digit before the point, so 15 × 10^45 becomes 1.50e46. Engineering keeps the
    // exponent a multiple of three and moves the point instead: 1.50e45, 15.0e45, 150e45. With
    // three digits 999.6 already rounds to 1000 and carries, while Letters still has room for
    // 999.6M.
    const Case cases[] = {
        {N(0, 0), "0.0", "0.0", "0.0"},
        {N(500, -3), "0.5", "0.5", "0.5"},
        {N(999, 0), "999.0", "999.0", "999.0"},
        {N(1.5, 3), "1.5K", "1.50e3", "1.50e3"},
        {N(15, 45), "15.0aa", "1.50e46", "15.0e45"},
        {N(150, 45), "150.0aa", "1.50e47", "150e45"},
        {N(1.5, 45), "1.5aa", "1.50e45", "1.50e45"},
        // Carries of the three-digit rounding move to the next power.
        {N(9.996, 6), "10.0M", "1.00e7", "10.0e6"},
        {N(999.6, 6), "999.6M", "1.00e9", "1.00e9"},
        {N(999.97, 6), "1.0B", "1.00e9", "1.00e9"},
        {N(-2.5, 9), "-2.5B", "-2.50e9", "-2.50e9"},
        {N(1, 3000), "1.0e+3000", "1.00e3000", "1.00e3000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BigNumberFormatter::Format(c.n, Notation::Letters), c.letters) << c.letters;
        EXPECT_EQ(BigNumberFormatter::Format(c.n, Notation::Scientific), c.scientific) << c.letters;
        EXPECT_EQ(BigNumberFormatter::Format(c.n, Notation::Engineering), c.engineering) << c.letters;
    }
    // The player's notation is what the one-argument form uses.
    BigNumberFormatter::SetNotation(Notation::Engineering);
    EXPECT_EQ(BigNumberFormatter::Format(N(15, 45)), "15.0e45");
    // The notation outlives this test, so Letters is set again for whatever formats after it.
    BigNumberFormatter::SetNotation(Notation::Letters);
    EXPECT_EQ(BigNumberFormatter::Format(N(15, 45)), "15.0aa");
}

TEST(BigNumberFormatterTest, AmountsReadWithoutFloatNoise) {
    struct Case {
        double v;
        const char* text;
    };
    // A whole amount below a thousand drops its decimal, as 150 does, but behind a suffix the
    // decimal stays: 999.95 reads as 1.0K.
    const Case cases[] = {
        {22.099998f, "22.1"}, {150.0, "150"},   {0.0, "0"},         {0.04, "0"},
        {2.25, "2.3"},        {-3.5, "-3.5"},   {999.94, "999.9"},  {999.95, "1.0K"},
        {1500.0, "1.5K"},     {2.5e12, "2.5t"}, {-1500.0, "-1.5K"}, {kNaN, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(BigNumberFormatter::FormatAmount(c.v), c.text) << c.v;
    // Small percentages keep two decimals where 12.345 keeps one, so 0.04 stays visible and 0.004
    // rounds away to 0%.
    const Case percents[] = {{0, "0%"},     {0.04, "0.04%"},   {0.5, "0.5%"},      {0.004, "0%"},
                             {2.5, "2.5%"}, {100.5, "100.5%"}, {12.345f, "12.3%"}, {150, "150%"}};
    for (const Case& c : percents) EXPECT_EQ(BigNumberFormatter::FormatPercent(c.v), c.text) << c.v;
}

// The formatter has quick routes for everyday magnitudes; every route must agree digit for digit with
// rounding the C library's correctly rounded 15 significant digits, including ties and carries.
TEST(BigNumberFormatterTest, OneDecimalMatchesTheFifteenDigitRounding) {
    // Rounds on decimal digits instead of on the double. 2.675 prints as 2.67500000000000e+00;
    // with exp10 = 0 two digits are kept, 26, and the 7 that follows lifts them to 27, which is
    // 2.7.
    auto reference = [](double v) {
        char sci[40];
        std::snprintf(sci, sizeof sci, "%.14e", std::fabs(v));
        // Skips the decimal point at sci[1], leaving 15 bare digits.
        std::string digits = std::string(1, sci[0]) + std::string(sci + 2, 14);
        int exp10 = std::atoi(std::strchr(sci, 'e') + 1);
        // The number of digits up to and including the tenths: exp10 + 1 before the point and one
        // after it.
        int keep = exp10 + 2;
        std::string kept;  // value × 10, as decimal digits
        if (keep <= 0) {
            // At keep == 0 the first digit is the hundredths, so 0.05 rounds up to one tenth and
            // 0.04 to none. Below that the value is under 0.01 and cannot reach a tenth.
            kept = keep == 0 && digits[0] >= '5' ? "1" : "0";
        } else {
            kept = digits.substr(0, std::min<std::size_t>(keep, 15));
            // Places beyond the 15 printed digits are filled with zeros; 1e15 needs 17.
            kept.resize(keep, '0');
            if (keep < 15 && digits[keep] >= '5') {
                // The carry runs left through the nines. For 9.95 the kept 99 becomes 00, and a 1
                // is put in front to give 100, which reads as 10.0.
                int i = keep - 1;
                while (i >= 0 && kept[i] == '9') kept[i--] = '0';
                if (i >= 0)
                    ++kept[i];
                else
                    kept.insert(kept.begin(), '1');
            }
        }
        std::string integer = kept.size() > 1 ? kept.substr(0, kept.size() - 1) : "0";
        // Strips leading zeros but leaves at least one digit; the size() - 1 limit also covers the
        // npos returned for a string of zeros.
        integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
        bool zero = kept.find_first_not_of('0') == std::string::npos;
        // The sign is dropped when the digits round to zero, so -0.04 gives 0.0 and not -0.0.
        return std::string(v < 0 && !zero ? "-" : "") + integer + "." + kept.back();
    };
    std::vector<double> values = {0.05,
                                  0.15,
                                  0.25,
                                  0.35,
                                  0.45,
                                  0.95,
                                  1.05,
                                  2.675,
                                  9.95,
                                  99.95,
                                  999.95,
                                  999.96,
                                  1e-13,
                                  9.99999999999995e-2,
                                  0.0999999999999999,
                                  1234567.25,
                                  9999999999999.95,
                                  99999999999999.95,
                                  1e13,
                                  1e14,
                                  1e15,
                                  123.456789};
    // A fixed seed makes the same values on each run, so a failure can be repeated. It must not be
    // zero, because the shifts and xors below would then yield zero for ever.
    uint64_t x = 88172645463325252ull;
    for (int i = 0; i < 200000; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        // Decimal-looking mantissas (likely ties and carries) and raw bit patterns, over the magnitudes
        // the game shows and the ones around the fast route's edges.
        double magnitude = std::pow(10.0, static_cast<int>(x % 34) - 16);
        values.push_back((x >> 20) % 100000 / 1000.0 * magnitude);
        // The shift leaves 53 bits and the divisor is 2^53, so the quotient lies from 0 up to but
        // not including 1 before it is scaled.
        values.push_back(static_cast<double>(x >> 11) / 9007199254740992.0 * 1000.0 * magnitude);
        values.push_back(-static_cast<double>(x >> 11) / 9007199254740992.0 * magnitude);
        // Written ties (n.d5) up to the magnitudes where a double holds only a few decimals.
        values.push_back(static_cast<double>((x >> 8) % 100'000'000'000) + (x % 10) / 10.0 + 0.05);
    }
    for (double v : values) {
        std::string want = reference(v);
        // Fatal, so the first mismatch ends the run instead of flooding the log from some 800,000
        // values. Seventeen digits are enough to identify the exact double that failed.
        ASSERT_EQ(BigNumberFormatter::FormatOneDecimal(v), want) << std::setprecision(17) << v;
        // Mantissas from 1 up to the rollover are shown as they are, behind their suffix.
        if (std::fabs(v) >= 1 && std::fabs(v) < 999.95) {
            ASSERT_EQ(BigNumberFormatter::Format(N(v, 0), BigNumberFormatter::BASE_FORMAT), want);
            ASSERT_EQ(BigNumberFormatter::Format(N(v, 48), BigNumberFormatter::BASE_FORMAT), want + "ab");
        }
    }
}

TEST(BigNumberFormatterTest, Format10WritesThePowerOfTen) {
    EXPECT_EQ(BigNumberFormatter::Format10(N(1.5, 3)), "1.5e+3");
    // There is no carry into the exponent here, so 999.96 reads as 1000.0 where Format would roll
    // over to 1.0K.
    EXPECT_EQ(BigNumberFormatter::Format10(N(999.96, 0)), "1000.0e+0");
    EXPECT_EQ(BigNumberFormatter::Format10(N(500, -3)), "500.0e-3");
}

TEST(BigPowerTest, OddInputsGiveZeroOrOneAndHugeExponentsSaturate) {
    using Vornik::BigNumber;
    using Vornik::BigPower;
    // The zero exponent is decided before the base is looked at: zero to the power zero is 1,
    // while zero to the power 5 is 0.
    EXPECT_EQ(BigPower(0, 0), BigNumber(1.0));
    EXPECT_EQ(BigPower(1.1, 0), BigNumber(1.0));
    EXPECT_EQ(BigPower(0, 5).value, 0);
    EXPECT_EQ(BigPower(-2, 3).value, 0);
    EXPECT_EQ(BigPower(std::nan(""), 3).value, 0);
    // An infinite exponent gives zero, unlike the huge but finite 1e300 below, which saturates.
    EXPECT_EQ(BigPower(2, std::numeric_limits<double>::infinity()).value, 0);
    const BigNumber top = BigPower(10, 1e300);
    EXPECT_TRUE(std::isfinite(top.value));
    // The margin of 3 leaves room for the exponent to stop at the highest multiple of three
    // instead of at the very maximum.
    EXPECT_GT(top.exponent, std::numeric_limits<int64_t>::max() - 3);
    // 1e300 is beyond the range of float, so the result is held at the largest finite float with
    // the sign kept; NaN becomes 0.
    EXPECT_EQ(Vornik::SaturatedFloat(1e300), std::numeric_limits<float>::max());
    EXPECT_EQ(Vornik::SaturatedFloat(-1e300), -std::numeric_limits<float>::max());
    EXPECT_EQ(Vornik::SaturatedFloat(std::nan("")), 0.0f);
}
