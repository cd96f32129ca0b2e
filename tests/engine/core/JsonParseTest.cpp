/*
 * Feeds ParseJson sound and broken texts, and takes the conversions and sums of Saturate.h to the
 * ends of their types. A failed parse must return false with a message; a sum or conversion out of
 * range must give the nearest end.
 */
#include "engine/core/JsonParse.h"

#include "engine/core/Saturate.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

namespace {

TEST(JsonParse, EveryKindOfBadTextIsAnErrorNotAnException) {
    const std::string nested =
        std::string(engine::kMaxJsonDepth, '[') + std::string(engine::kMaxJsonDepth, ']');
    struct Case {
        std::string text;
        bool ok;
    } cases[] = {
        {R"({"a":[1,{"b":"]]]]"}]})", true},
        {nested, true},               // exactly at the limit
        {"[" + nested + "]", false},  // one past it
        {"{\"a\":" + std::string(70000, '{'), false},
        {"[\"[[[[[[\\\"[[[[\"]", true},  // brackets inside strings, an escaped quote among them
        {"[1e400]", false},              // out_of_range, not parse_error
        {"[-1e400]", false},
        {"{\"a\":1,", false},
        {"", false},
        {"\"\xff\"", false},
    };
    for (const Case& c : cases) {
        // A marker value: a failed parse must leave it in place, with no half-built result.
        nlohmann::json out = "untouched";
        std::string error;
        // The text is cut to 40 characters so that a failure on the 70000-brace case stays
        // readable.
        EXPECT_EQ(engine::ParseJson(c.text, out, &error), c.ok) << c.text.substr(0, 40);
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(out, "untouched");
        }
    }
}

TEST(Saturate, ConversionsAndSumsStopAtTheEnds) {
    EXPECT_EQ(engine::SaturatingCast<int32_t>(1e300), INT32_MAX);
    EXPECT_EQ(engine::SaturatingCast<int32_t>(-1e300), INT32_MIN);
    EXPECT_EQ(engine::SaturatingCast<int32_t>(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(engine::SaturatingCast<int64_t>(9.3e18), INT64_MAX);
    EXPECT_EQ(engine::SaturatingCast<int32_t>(2147483647.9), INT32_MAX);
    // The fraction is dropped towards zero, not rounded down to -8.
    EXPECT_EQ(engine::SaturatingCast<int32_t>(-7.9), -7);
    EXPECT_TRUE(engine::FitsExactly<int32_t>(-2147483648.0));
    EXPECT_FALSE(engine::FitsExactly<int32_t>(2147483648.0));
    // This is 2^63, one more than INT64_MAX. INT64_MAX has no exact double and rounds up to this
    // same value, so a plain comparison against it would let this through.
    EXPECT_FALSE(engine::FitsExactly<int64_t>(9223372036854775808.0));
    EXPECT_EQ(engine::SaturatingFloat(1e300), std::numeric_limits<float>::max());
    EXPECT_EQ(engine::SaturatingAdd(INT32_MAX, 1), INT32_MAX);
    EXPECT_EQ(engine::SaturatingAdd(INT32_MIN, -1), INT32_MIN);
    EXPECT_EQ(engine::SaturatingSub(INT64_MIN, int64_t{1}), INT64_MIN);
    EXPECT_EQ(engine::SaturatingSub(int64_t{0}, INT64_MIN), INT64_MAX);
    // The true product is about -6.4e9; its sign decides which end is used.
    EXPECT_EQ(engine::SaturatingMul(-3, INT32_MAX), INT32_MIN);
}

}  // namespace
