#include "platform/SettingChange.h"

#include "platform/ErrorCodes.h"

namespace Platform {

uint32_t broadcastSettingChange(std::string_view area) {
    return area.empty() ? kErrorInvalidParameter : kErrorSuccess;
}

} // namespace Platform
