#include "platform/ProcessImage.h"

#include "platform/ErrorCodes.h"
#include "platform/win32/Text.h"

#include <windows.h>

namespace Platform {

uint32_t getProcessImagePath(uint32_t processId, std::string& pathOut) {
    std::wstring image(32768, L'\0');
    if (processId == 0) {
        const DWORD length = ::GetModuleFileNameW(nullptr, image.data(), static_cast<DWORD>(image.size()));
        if (length == 0 || length >= image.size())
            return length == 0 ? ::GetLastError() : kErrorInsufficientBuffer;
        image.resize(length);
    } else {
        HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
        if (!process)
            return ::GetLastError() == kErrorInvalidParameter ? kErrorInvalidParameter : kErrorAccessDenied;
        DWORD length = static_cast<DWORD>(image.size());
        const BOOL read = ::QueryFullProcessImageNameW(process, 0, image.data(), &length);
        ::CloseHandle(process);
        if (!read)
            return kErrorAccessDenied;
        image.resize(length);
    }
    pathOut = Win32::narrow(Win32::withoutExtendedPrefix(image));
    return kErrorSuccess;
}

} // namespace Platform
