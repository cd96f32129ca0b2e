/*
 * Checks the easing curves as plain functions of progress: exact values at the ends, known points
 * between them, overshoot, flashing, and the mapping between a curve and its name. Two tests walk
 * the enum by casting 0 up to kEaseCount, so a curve added inside that range is covered without
 * touching them. Ends are compared exactly, points in between with a small tolerance. The tests
 * share no state and need no order.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Flash curves are left out of the common end check because their last value depends on the flash
// count: 2 ends on 0, 1.5 ends on 1.
bool IsFlash(Ease e) {
    return e == Ease::Flash || e == Ease::InFlash || e == Ease::OutFlash || e == Ease::InOutFlash;
}

}  // namespace

TEST(TweenEaseTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = static_cast<Ease>(i);
        if (IsFlash(e)) continue;
        SCOPED_TRACE(EaseName(e));
        EXPECT_EQ(EaseValue(e, 0), 0.0f);
        EXPECT_EQ(EaseValue(e, 1), 1.0f);
        // Outside 0..1 the curve holds its ends.
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(e, 3), 1.0f);
        // NaN fails every ordered comparison, so a clamp that only asks t < 0 or t > 1 would let
        // it through. It has to give the start value.
        EXPECT_EQ(EaseValue(e, NAN), 0.0f);
    }
}

TEST(TweenEaseTest, KnownValuesInBetween) {
    // The expected values are worked out by hand. InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and
    // InBounce at 0.5 mirrors OutBounce: 1 - 0.765625 = 0.234375.
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InCubic, 0.5f, 0.125f},
        {Ease::InQuart, 0.5f, 0.0625f},     {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutCubic, 0.5f, 0.5f},     {Ease::InSine, 0.5f, 1 - std::cos(0.25f * 3.14159265f)},
        {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75f)},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InBack, 0.5f, -0.0876975f},  {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EaseName(c.ease));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(TweenEaseTest, BackAndElasticOvershootAndTheOvershootIsTunable) {
    // Seeded with the two end values, so only a sample outside 0..1 can move them.
    float lowest = 0, highest = 1;
    for (int i = 1; i < 100; ++i) {
        const float t = i / 100.0f;
        lowest = std::min(lowest, EaseValue(Ease::InBack, t));
        highest = std::max(highest, EaseValue(Ease::OutElastic, t));
    }
    EXPECT_LT(lowest, -0.09f);  // about 10% below the start
    EXPECT_GT(highest, 1.0f);
    // Overshoot 0 turns Back into a plain cubic.
    EXPECT_NEAR(EaseValue(Ease::InBack, 0.5f, 0), 0.125f, 1e-6f);
}

TEST(TweenEaseTest, FlashBlinksTheGivenNumberOfTimes) {
    // Two flashes: up at 1/4 and 3/4, down at 1/2, and back exactly at the start at the end.
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.25f, 2), 1.0f, 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.5f, 2), 0.0f, 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.75f, 2), 1.0f, 1e-6f);
    for (Ease e : {Ease::Flash, Ease::InFlash, Ease::OutFlash, Ease::InOutFlash}) {
        SCOPED_TRACE(EaseName(e));
        EXPECT_EQ(EaseValue(e, 0, 2), 0.0f);
        EXPECT_EQ(EaseValue(e, 1, 2), 0.0f);
        EXPECT_EQ(EaseValue(e, 1, 1.5f), 1.0f);  // a count ending in a half stays on the end
        EXPECT_EQ(EaseValue(e, 1), 1.0f);        // the default 1.70158 rounds to 1.5
        EXPECT_EQ(EaseValue(e, 1, -3), 1.0f);    // nonsense counts give one half flash
    }
    // InFlash starts slower than Flash; OutFlash faster.
    EXPECT_LT(EaseValue(Ease::InFlash, 0.1f, 2), EaseValue(Ease::Flash, 0.1f, 2));
    EXPECT_GT(EaseValue(Ease::OutFlash, 0.1f, 2), EaseValue(Ease::Flash, 0.1f, 2));
}

TEST(TweenEaseTest, ParsesExactlyTheEnumeratorNames) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = static_cast<Ease>(i);
        // Starts on a value other than the expected one, so a parse that returns true without
        // writing its result fails here.
        Ease parsed = e == Ease::Linear ? Ease::Flash : Ease::Linear;
        EXPECT_TRUE(ParseEase(EaseName(e), parsed)) << EaseName(e);
        EXPECT_EQ(parsed, e);
    }
    Ease out = Ease::OutCubic;
    EXPECT_TRUE(ParseEase("InOutBounce", out));
    EXPECT_EQ(out, Ease::InOutBounce);
    // A name matches only as a whole and in its exact case; a trailing space or newline is not
    // trimmed. A failed parse leaves the output as it was.
    for (const char* bad : {"", "outcubic", "OutCubic ", "Cubic", "InOutFlashy", "OutBounce\n"}) {
        Ease untouched = Ease::InSine;
        EXPECT_FALSE(ParseEase(bad, untouched)) << bad;
        EXPECT_EQ(untouched, Ease::InSine);
    }
    EXPECT_STREQ(EaseName(static_cast<Ease>(999)), "?");
}
