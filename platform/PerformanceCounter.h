// The performance counter: a monotonic clock that counts at a fixed frequency, for measuring intervals.
// The frequency is 10,000,000 counts a second (100 ns), so that products with 10^9 stay within 64 bits for
// intervals up to about 15 minutes.
//
//   int64_t start = 0, now = 0, frequency = 0;
//   Platform::queryPerformanceCounter(start); ...; Platform::queryPerformanceCounter(now);
//   Platform::queryPerformanceFrequency(frequency);   // milliseconds: (now - start) * 1000 / frequency
#pragma once

#include <cstdint>

namespace Platform {

// False when the clock cannot be read.
bool queryPerformanceCounter(int64_t& countOut);
bool queryPerformanceFrequency(int64_t& frequencyOut);

} // namespace Platform
