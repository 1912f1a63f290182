#include "core/InstallerPath.h"

#include <cstring>

#ifndef INSTALLER_BUILD_REVISION
#define INSTALLER_BUILD_REVISION "00000000"
#endif

namespace {
constexpr size_t kInstallerPathSize = 1560;
char gInstallerPath[kInstallerPathSize] = {};
} // namespace

void setInstallerPath(const char* path) {
    const size_t length = path ? strnlen(path, kInstallerPathSize - 1) : 0;
    if (length > 0)
        std::memcpy(gInstallerPath, path, length);
    gInstallerPath[length] = '\0';
}

const char* getInstallerPath() {
    return gInstallerPath;
}

const char* getBuildRevision() {
    return INSTALLER_BUILD_REVISION;
}
