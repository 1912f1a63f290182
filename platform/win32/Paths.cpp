// Paths on Windows are the system's own: the "host" form of a path is the path itself, made full.
#include "platform/Paths.h"

#include "platform/ErrorCodes.h"
#include "platform/win32/Text.h"

namespace Platform {

uint32_t toHost(std::string_view windowsPath, std::string& hostPathOut) {
    return Win32::fullPath(windowsPath, hostPathOut);
}

uint32_t fromHost(std::string_view hostPath, std::string& windowsPathOut) {
    return Win32::fullPath(hostPath, windowsPathOut);
}

uint32_t fullWindowsPath(std::string_view windowsPath, std::string& fullPathOut) {
    return Win32::fullPath(windowsPath, fullPathOut);
}

} // namespace Platform
