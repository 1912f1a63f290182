// KUtils::HighResTimer: an interval timer on the performance counter, started at construction; the thread
// manager times the termination of its threads with it. A machine without the counter gives 0 for every
// reading.
//
//   KUtils::HighResTimer timer;
//   ...
//   int64_t ms = timer.elapsed(KUtils::HighResTimer::kMilliseconds);
#pragma once

#include <cstdint>

namespace KUtils {

class HighResTimer {
public:
    static constexpr int kMilliseconds = 1;
    static constexpr int kMicroseconds = 2;
    static constexpr int kNanoseconds = 3;

    // Reads the frequency and the counter; when either cannot be read the timer is disabled (frequency 0).
    HighResTimer();

    // Whole units since construction, truncated; 0 for another unit or a disabled timer. Exact for any
    // interval the counter can hold (no overflow of the intermediate product).
    int64_t elapsed(int unit) const;

    int64_t frequency = 0; // counts per second
    int64_t start = 0;     // the counter at construction
};

} // namespace KUtils
