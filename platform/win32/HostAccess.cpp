// On Windows the installation writes where the system lets it: there is no host outside the machine to
// keep it from, so every allowance is granted and nothing is withdrawn.
#include "platform/HostAccess.h"

#include "platform/ErrorCodes.h"
#include "platform/Files.h"
#include "platform/win32/Text.h"

namespace Platform {

uint32_t getHostCurrentDirectory(std::string& pathOut) {
    return getCurrentDirectory(pathOut);
}

uint32_t allowHostFile(std::string_view path) {
    std::string full;
    return Win32::fullPath(path, full);
}

uint32_t allowHostFolder(std::string_view path) {
    std::string full;
    return Win32::fullPath(path, full);
}

void withdrawHostAllowances() {}

} // namespace Platform
