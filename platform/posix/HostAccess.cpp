#include "platform/HostAccess.h"

#include "platform/ErrorCodes.h"
#include "platform/Paths.h"
#include "platform/posix/Confinement.h"
#include "platform/posix/Errno.h"
#include "platform/posix/HostPath.h"

#include <cerrno>

namespace Platform {

namespace {

// Both where the path's entry lies and where a link there leads, so that writing the file and renaming a
// file over it are allowed alike.
uint32_t allow(std::string_view path, bool folder) {
    MappedPath mapped;
    if (uint32_t error = mapPath(path, mapped); error != kErrorSuccess)
        return error;
    std::string entry, contents;
    if (uint32_t error = resolveLanding(mapped.host, false, entry); error != kErrorSuccess)
        return error;
    if (uint32_t error = resolveLanding(mapped.host, true, contents); error != kErrorSuccess)
        return error;
    mapped.machine->allowHostWrites({entry, folder});
    if (contents != entry)
        mapped.machine->allowHostWrites({contents, folder});
    return kErrorSuccess;
}

} // namespace

uint32_t getHostCurrentDirectory(std::string& pathOut) {
    std::string host = hostCurrentDirectory();
    if (host.empty())
        return errno == ENOENT ? kErrorPathNotFound : errorFromErrno(errno);
    return fromHost(host, pathOut);
}

uint32_t allowHostFile(std::string_view path) {
    return allow(path, false);
}

uint32_t allowHostFolder(std::string_view path) {
    return allow(path, true);
}

void withdrawHostAllowances() {
    if (std::shared_ptr<Machine> machine = Machine::current())
        machine->withdrawHostAllowances();
}

} // namespace Platform
