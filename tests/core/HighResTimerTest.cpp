#include "core/HighResTimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using KUtils::HighResTimer;

TEST(HighResTimer, MeasuresAnIntervalInEachUnit) {
    HighResTimer timer;
    ASSERT_GT(timer.frequency, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const int64_t micro = timer.elapsed(HighResTimer::kMicroseconds);
    EXPECT_GE(micro, 50000);
    EXPECT_LT(micro, 5000000);
    EXPECT_GE(timer.elapsed(HighResTimer::kMilliseconds), 50);
    EXPECT_GE(timer.elapsed(HighResTimer::kNanoseconds), 50000000);
    EXPECT_EQ(timer.elapsed(0), 0);
    EXPECT_EQ(timer.elapsed(4), 0);
}

TEST(HighResTimer, LongIntervalsInNanosecondsDoNotOverflow) {
    HighResTimer timer;
    // Started an hour ago: counts x 10^9 alone would pass 2^63 after about 15 minutes.
    timer.start -= 3600 * timer.frequency;
    const int64_t nanoseconds = timer.elapsed(HighResTimer::kNanoseconds);
    EXPECT_GE(nanoseconds, int64_t{3600} * 1000000000);
    EXPECT_LT(nanoseconds, int64_t{3601} * 1000000000);
}

TEST(HighResTimer, ADisabledTimerReadsZero) {
    HighResTimer timer;
    timer.frequency = 0;
    EXPECT_EQ(timer.elapsed(HighResTimer::kMilliseconds), 0);
}

} // namespace
