// Local time and the performance counter from the system's clocks (GetLocalTime, QueryPerformanceCounter),
// the counter scaled to the 10 MHz the platform layer promises.
#include "platform/LocalTime.h"
#include "platform/PerformanceCounter.h"

#include <windows.h>

namespace Platform {

namespace {
constexpr int64_t kCountsPerSecond = 10000000;
} // namespace

bool getLocalTime(LocalTime& timeOut) {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    timeOut.year = now.wYear;
    timeOut.month = now.wMonth;
    timeOut.day = now.wDay;
    timeOut.hour = now.wHour;
    timeOut.minute = now.wMinute;
    timeOut.second = now.wSecond;
    timeOut.millisecond = now.wMilliseconds;
    return true;
}

bool queryPerformanceCounter(int64_t& countOut) {
    LARGE_INTEGER count, frequency;
    if (!::QueryPerformanceCounter(&count) || !::QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0)
        return false;
    const int64_t seconds = count.QuadPart / frequency.QuadPart;
    const int64_t rest = count.QuadPart % frequency.QuadPart;
    countOut = seconds * kCountsPerSecond + rest * kCountsPerSecond / frequency.QuadPart;
    return true;
}

bool queryPerformanceFrequency(int64_t& frequencyOut) {
    frequencyOut = kCountsPerSecond;
    return true;
}

} // namespace Platform
