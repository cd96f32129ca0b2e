#include "engine/core/BoundedCache.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::BoundedCache;

// The entries used longest ago make room; a lookup counts as a use, and a replaced entry counts
// its new size only.
TEST(BoundedCacheTest, DropsWhatWasUsedLongestAgoToStayWithinItsBudget) {
    BoundedCache<std::string> cache(10);
    cache.Put("a", "A", 4);
    cache.Put("b", "B", 4);
    ASSERT_NE(cache.Find("a"), nullptr);  // b is now the oldest
    cache.Put("c", "C", 4);
    EXPECT_EQ(cache.Find("b"), nullptr);
    ASSERT_NE(cache.Find("a"), nullptr);
    EXPECT_EQ(*cache.Find("c"), "C");
    EXPECT_EQ(cache.Bytes(), 8u);

    cache.Put("c", "C2", 2);
    EXPECT_EQ(cache.Bytes(), 6u);
    EXPECT_EQ(*cache.Find("c"), "C2");
}

TEST(BoundedCacheTest, AnEntryLargerThanTheBudgetIsKeptAloneUntilTheNext) {
    BoundedCache<std::string> cache(10);
    cache.Put("small", "s", 3);
    EXPECT_EQ(cache.Put("big", "B", 50), "B");
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_NE(cache.Find("big"), nullptr);
    cache.Put("next", "n", 3);
    EXPECT_EQ(cache.Find("big"), nullptr);
    EXPECT_NE(cache.Find("next"), nullptr);
    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_EQ(cache.Bytes(), 0u);
}

}  // namespace
