#include "core/HighResTimer.h"

#include <cstdint>

#include "platform/PerformanceCounter.h"

namespace KUtils {

HighResTimer::HighResTimer() {
    if (!Platform::queryPerformanceFrequency(frequency) || !Platform::queryPerformanceCounter(start) ||
        frequency <= 0) {
        frequency = 0;
    }
}

int64_t HighResTimer::elapsed(int unit) const {
    int64_t perSecond = 0;
    switch (unit) {
    case kMilliseconds:
        perSecond = 1000;
        break;
    case kMicroseconds:
        perSecond = 1000000;
        break;
    case kNanoseconds:
        perSecond = 1000000000;
        break;
    default:
        return 0;
    }
    int64_t now = 0;
    if (frequency <= 0 || !Platform::queryPerformanceCounter(now))
        return 0;
    const int64_t counts = now - start;
    // counts * perSecond / frequency, split so that the product never leaves 64 bits: whole seconds first,
    // then the remainder, which is below the frequency.
    const int64_t seconds = counts / frequency;
    const int64_t rest = counts % frequency;
    if (rest <= INT64_MAX / perSecond)
        return seconds * perSecond + rest * perSecond / frequency;
    // Only a counter faster than 9.2 GHz gets here.
    return seconds * perSecond + static_cast<int64_t>(static_cast<long double>(rest) * perSecond / frequency);
}

} // namespace KUtils
