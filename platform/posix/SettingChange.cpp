#include "platform/SettingChange.h"

#include "platform/ErrorCodes.h"

namespace Platform {

uint32_t broadcastSettingChange(std::string_view area) {
    return area.empty() ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
}

} // namespace Platform
