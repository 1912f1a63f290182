#include "document/HeapText.h"

#include <gtest/gtest.h>

#include <string>

TEST(HeapText, GrowsByAQuarterUntilTheTextFits) {
    HeapText text;
    ASSERT_TRUE(text.reserve(4));
    ASSERT_TRUE(text.append("abcd", 4));
    EXPECT_EQ(text.capacity(), 5);
    ASSERT_TRUE(text.append("e", 1));
    EXPECT_EQ(text.capacity(), 6);
    ASSERT_TRUE(text.appendRepeated('-', 10));
    EXPECT_EQ(text.capacity(), 16);  // 6, 8, 10, 13, 16
    EXPECT_STREQ(text.data(), "abcde----------");
    EXPECT_EQ(text.length(), 15);
}

TEST(HeapText, RefusesSizesItCannotHoldAndAppendsWithoutABlock) {
    HeapText text;
    EXPECT_FALSE(text.append("a", 1));
    EXPECT_FALSE(text.reserve(0));
    EXPECT_FALSE(text.reserve(HeapText::kMaxCapacity + 1));
    ASSERT_TRUE(text.reserve(8));
    EXPECT_FALSE(text.append("a", -1));
    EXPECT_FALSE(text.appendRepeated(' ', HeapText::kMaxCapacity));
    EXPECT_STREQ(text.data(), "");
}

TEST(HeapText, TakingABlockLeavesTheOtherEmpty) {
    HeapText from;
    ASSERT_TRUE(from.reserve(8));
    ASSERT_TRUE(from.append("xyz", 3));
    HeapText to;
    ASSERT_TRUE(to.reserve(2));
    to.takeFrom(from);
    EXPECT_STREQ(to.data(), "xyz");
    EXPECT_EQ(to.capacity(), 8);
    EXPECT_EQ(from.data(), nullptr);
    EXPECT_EQ(from.length(), 0);
}
