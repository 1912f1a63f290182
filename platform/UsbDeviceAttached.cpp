// Whether a device is among the attached ones, the same on every system: a search of the hardware ids.
#include "platform/UsbDevices.h"

#include "platform/ErrorCodes.h"

#include <cstdio>

namespace Platform {

uint32_t isUsbDeviceAttached(uint16_t vendorId, uint16_t productId, bool& attachedOut) {
    std::vector<std::string> ids;
    if (uint32_t error = listUsbHardwareIds(ids))
        return error;
    char wanted[24];
    std::snprintf(wanted, sizeof wanted, "VID_%04X&PID_%04X", static_cast<unsigned>(vendorId),
                  static_cast<unsigned>(productId));
    attachedOut = false;
    for (const std::string& id : ids)
        if (id.find(wanted) != std::string::npos)
            attachedOut = true;
    return kErrorSuccess;
}

} // namespace Platform
