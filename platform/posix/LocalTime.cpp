#include "platform/LocalTime.h"

#include <ctime>

namespace Platform {

bool getLocalTime(LocalTime& timeOut) {
    timespec now{};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0)
        return false;
    std::tm fields{};
    if (!::localtime_r(&now.tv_sec, &fields))
        return false;
    timeOut.year = fields.tm_year + 1900;
    timeOut.month = fields.tm_mon + 1;
    timeOut.day = fields.tm_mday;
    timeOut.hour = fields.tm_hour;
    timeOut.minute = fields.tm_min;
    timeOut.second = fields.tm_sec;
    timeOut.millisecond = static_cast<int>(now.tv_nsec / 1000000);
    return true;
}

} // namespace Platform
