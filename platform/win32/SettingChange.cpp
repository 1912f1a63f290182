// WM_SETTINGCHANGE to every top-level window, with a timeout, so that a hung program does not stop the
// installation.
#include "platform/SettingChange.h"

#include "platform/ErrorCodes.h"
#include "platform/win32/Text.h"

#include <windows.h>

namespace Platform {

uint32_t broadcastSettingChange(std::string_view area) {
    if (area.empty())
        return kErrorInvalidParameter;
    const std::wstring wide = Win32::widen(area);
    DWORD_PTR result = 0;
    if (!::SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(wide.c_str()),
                               SMTO_ABORTIFHUNG, 5000, &result)) {
        const uint32_t error = ::GetLastError();
        return error == kErrorSuccess ? kErrorTimeout : error;
    }
    return kErrorSuccess;
}

} // namespace Platform
