// The USB devices present, from the device manager's list of the "USB" enumerator (SetupDi): of each the
// first, most specific hardware id, upper-cased ("USB\VID_046D&PID_C52B&REV_1201").
#include "platform/UsbDevices.h"

#include "platform/ErrorCodes.h"
#include "platform/win32/Text.h"

#include <windows.h>
#include <setupapi.h>

#include <cwctype>

namespace Platform {

uint32_t listUsbHardwareIds(std::vector<std::string>& idsOut) {
    HDEVINFO devices = ::SetupDiGetClassDevsW(nullptr, L"USB", nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE)
        return ::GetLastError();
    std::vector<std::string> ids;
    uint32_t error = kErrorSuccess;
    for (DWORD index = 0;; ++index) {
        SP_DEVINFO_DATA device{};
        device.cbSize = sizeof device;
        if (!::SetupDiEnumDeviceInfo(devices, index, &device)) {
            const DWORD failure = ::GetLastError();
            if (failure != ERROR_NO_MORE_ITEMS)
                error = failure;
            break;
        }
        // A REG_MULTI_SZ of ids, most specific first; a device without one is left out.
        wchar_t buffer[2048] = {};
        DWORD type = 0;
        if (!::SetupDiGetDeviceRegistryPropertyW(devices, &device, SPDRP_HARDWAREID, &type,
                                                 reinterpret_cast<BYTE*>(buffer), sizeof buffer - 2 * sizeof(wchar_t),
                                                 nullptr) ||
            buffer[0] == 0)
            continue;
        std::wstring first(buffer);
        for (wchar_t& c : first)
            c = static_cast<wchar_t>(std::towupper(c));
        ids.push_back(Win32::narrow(first));
    }
    ::SetupDiDestroyDeviceInfoList(devices);
    if (error == kErrorSuccess)
        idsOut = std::move(ids);
    return error;
}

} // namespace Platform
