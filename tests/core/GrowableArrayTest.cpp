#include "core/GrowableArray.h"

#include <gtest/gtest.h>

TEST(GrowableArray, CapacityRuleNeverOverflows) {
    EXPECT_EQ(growableArrayCapacity(0, 100, INT32_MAX - 10, false), -1);
    EXPECT_EQ(growableArrayCapacity(0x40000000, 0, INT32_MAX, false), -1);
    EXPECT_EQ(growableArrayCapacity(0x40000000, 0, INT32_MAX, true), INT32_MAX);
    EXPECT_EQ(growableArrayCapacity(8, 0, 9, false), 16);
}

TEST(GrowableArray, PointerArrayNewSlotsAreNullAndOldOnesCarried) {
    int first = 1;
    int second = 2;
    PtrArray<int> pointers(0);
    ASSERT_TRUE(pointers.resize(2));
    pointers[0] = &first;
    pointers[1] = &second;
    ASSERT_TRUE(pointers.resize(3));
    EXPECT_EQ(pointers.capacity, 4);
    EXPECT_EQ(pointers[0], &first);
    EXPECT_EQ(pointers[1], &second);
    EXPECT_EQ(pointers[2], nullptr);
    EXPECT_EQ(pointers.items[3], nullptr);
}

TEST(GrowableArray, MoveLeavesTheSourceEmpty) {
    GrowableArray<int> numbers(4);
    ASSERT_TRUE(numbers.setCount(3));
    numbers[2] = 7;
    GrowableArray<int> taken(std::move(numbers));
    EXPECT_EQ(taken.count, 3);
    EXPECT_EQ(taken[2], 7);
    EXPECT_EQ(numbers.count, 0);
    EXPECT_EQ(numbers.items, nullptr);
}
