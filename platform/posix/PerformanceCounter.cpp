#include "platform/PerformanceCounter.h"

#include <ctime>

namespace Platform {

namespace {
constexpr int64_t kCountsPerSecond = 10000000;
constexpr int64_t kNanosecondsPerCount = 1000000000 / kCountsPerSecond;
} // namespace

bool queryPerformanceCounter(int64_t& countOut) {
    timespec now{};
    if (::clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return false;
    countOut = static_cast<int64_t>(now.tv_sec) * kCountsPerSecond + now.tv_nsec / kNanosecondsPerCount;
    return true;
}

bool queryPerformanceFrequency(int64_t& frequencyOut) {
    frequencyOut = kCountsPerSecond;
    return true;
}

} // namespace Platform
