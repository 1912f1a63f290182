/*
 * Checks that the counter runs at ten million ticks a second, so that a sleep of 50 ms counts at
 * least 500000 ticks; the upper bound leaves room for a busy host.
 */
#include "platform/PerformanceCounter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Platform;

TEST(PerformanceCounter, CountsElapsedTimeAtItsFrequency) {
    int64_t frequency = 0, start = 0, end = 0;
    ASSERT_TRUE(queryPerformanceFrequency(frequency));
    EXPECT_EQ(frequency, 10000000);
    ASSERT_TRUE(queryPerformanceCounter(start));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(queryPerformanceCounter(end));
    int64_t elapsedMicroseconds = (end - start) * 1000000 / frequency;
    EXPECT_GE(elapsedMicroseconds, 50000);
    EXPECT_LT(elapsedMicroseconds, 5000000);
}
