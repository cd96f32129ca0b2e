/*
 * Takes a stopped clock through an ordered list of moves, from the latest allowed time down to
 * zero, with steps past either end and non-finite values among them. Later rows depend on where
 * the earlier ones left the clock.
 */
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Clock, ReadingsStayBetween1970And9999AndRefusedMovesChangeNothing) {
    engine::Clock clock;
    // Without this, real time could pass between two readings and break the exact comparisons.
    clock.Freeze();
    ASSERT_TRUE(clock.SetNow(engine::Clock::kLatestMs));
    EXPECT_EQ(engine::Clock::FormatIso(clock.NowMs()), "9999-12-31T23:59:59Z");
    const struct {
        double seconds;
        bool ok;
    } moves[] = {{0.001, false},
                 {1e300, false},
                 {-1e300, false},
                 {std::numeric_limits<double>::quiet_NaN(), false},
                 {std::numeric_limits<double>::infinity(), false},
                 {-253402300799.999, true},  // back to the first millisecond of 1970
                 {-0.001, false}};
    for (const auto& m : moves) {
        const int64_t before = clock.NowMs();
        EXPECT_EQ(clock.Advance(m.seconds), m.ok) << m.seconds;
        if (!m.ok) EXPECT_EQ(clock.NowMs(), before) << m.seconds;
    }
    EXPECT_EQ(clock.NowMs(), 0);
    EXPECT_FALSE(clock.SetNow(-1));
    EXPECT_FALSE(clock.SetNow(engine::Clock::kLatestMs + 1));
    EXPECT_EQ(clock.NowMs(), 0);
    // Saved times may be anything; their distance never overflows.
    EXPECT_GT(engine::Clock::SecondsBetween(INT64_MIN, INT64_MAX), 1e16);
    // The full span is about 1.8e19 ms, twice what int64_t can hold, or 1.8e16 seconds; swapping
    // the arguments flips the sign.
    EXPECT_LT(engine::Clock::SecondsBetween(INT64_MAX, INT64_MIN), -1e16);
}

}  // namespace
