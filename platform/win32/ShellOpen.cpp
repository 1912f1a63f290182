// The shell's "open" verb through ShellExecuteExW, for URLs and documents alike.
#include "platform/ShellOpen.h"

#include "platform/ErrorCodes.h"
#include "platform/Files.h"
#include "platform/win32/Text.h"

#include <windows.h>

#include <shellapi.h>

namespace Platform {

uint32_t shellOpen(std::string_view target) {
    if (target.empty() || target.find_first_of("\r\n") != std::string_view::npos)
        return kErrorInvalidParameter;
    std::string resolved(target);
    if (!isUrl(target)) {
        if (uint32_t error = Win32::fullPath(target, resolved))
            return error;
        FileInfo info;
        if (uint32_t error = getFileInfo(resolved, info))
            return error;
    }
    const std::wstring wide = Win32::widen(resolved);
    SHELLEXECUTEINFOW execute{};
    execute.cbSize = sizeof execute;
    execute.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    execute.lpVerb = L"open";
    execute.lpFile = wide.c_str();
    execute.nShow = SW_SHOWNORMAL;
    if (::ShellExecuteExW(&execute))
        return kErrorSuccess;
    const uint32_t error = ::GetLastError();
    return error == kErrorSuccess ? kErrorNoAssociation : error;
}

} // namespace Platform
