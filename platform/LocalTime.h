// The wall-clock time of the machine in its local time zone, broken into its fields as log lines print
// it (as GetLocalTime gives it on Windows).
//
//   Platform::LocalTime now;
//   if (Platform::getLocalTime(now)) ...   // now.year, now.month (1-12), now.day, now.hour ...
#pragma once

#include <cstdint>

namespace Platform {

struct LocalTime {
    int year = 0;  // four digits
    int month = 0; // 1 (January) .. 12
    int day = 0;   // 1 .. 31
    int hour = 0;  // 0 .. 23
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// False when the clock or the time zone cannot be read.
bool getLocalTime(LocalTime& timeOut);

} // namespace Platform
