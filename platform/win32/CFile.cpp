// C run-time streams on UTF-16 paths: _wfopen takes the mode as Windows' run time reads it ("t" and "b").
#include "platform/CFile.h"

#include "platform/win32/Text.h"

#include <cerrno>
#include <windows.h>

namespace Platform {

std::FILE* openCFile(std::string_view windowsPath, std::string_view mode) {
    if (mode.empty() || mode.find_first_not_of("rwa+xbt") != std::string_view::npos ||
        mode.find_first_of("rwa") != 0) {
        errno = EINVAL;
        return nullptr;
    }
    std::wstring wide;
    if (uint32_t error = Win32::extendedPath(windowsPath, wide)) {
        errno = error == 206 ? ENAMETOOLONG : error == 123 ? EINVAL : ENOENT;
        return nullptr;
    }
    // The run time knows "x" only with "w".
    std::wstring wideMode = Win32::widen(mode);
    if (wideMode.find(L'b') == std::wstring::npos && wideMode.find(L't') == std::wstring::npos)
        wideMode += L't';
    return ::_wfopen(wide.c_str(), wideMode.c_str());
}

} // namespace Platform
