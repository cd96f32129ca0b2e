/*
 * Checks that lines logged after a remembered index come back in order, formatted and with rising
 * indexes, while a Debug line under level Info is dropped.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

TEST(LogTest, RingKeepsLinesInOrderAfterAnIndex) {
    engine::Log::SetLevel(engine::LogLevel::Info);
    int64_t before = engine::Log::LastIndex();
    engine::Log::Info("first {}", 1);
    engine::Log::Debug("hidden");
    engine::Log::Warn("second");
    auto lines = engine::Log::Since(before);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "first 1");
    EXPECT_EQ(lines[1].level, engine::LogLevel::Warn);
    EXPECT_GT(lines[1].index, lines[0].index);
}
