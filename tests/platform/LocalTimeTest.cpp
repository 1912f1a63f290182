/*
 * Reads the local time once and checks the fields against their calendar ranges.
 */
#include "platform/LocalTime.h"

#include <gtest/gtest.h>

namespace {

TEST(LocalTime, FieldsAreInTheirRanges) {
    Platform::LocalTime now;
    ASSERT_TRUE(Platform::getLocalTime(now));
    EXPECT_GE(now.year, 2020);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.day, 1);
    EXPECT_LE(now.day, 31);
    EXPECT_LE(now.hour, 23);
    EXPECT_LE(now.minute, 59);
    // Sixty is in range because a leap second is counted so.
    EXPECT_LE(now.second, 60);
    EXPECT_LE(now.millisecond, 999);
}

} // namespace
