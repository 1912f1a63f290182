#include "platform/Security.h"

#include "platform/ErrorCodes.h"
#include "platform/Machine.h"
#include "platform/posix/Errno.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

uint32_t isUserAdministrator(bool& administratorOut) {
    std::shared_ptr<Machine> machine = Machine::current();
    if (!machine)
        return kErrorNotReady;
    if (machine->settings().flag(MachineSetting::kAdministratorWithdrawn)) {
        administratorOut = false;
        return kErrorSuccess;
    }
    struct stat status {};
    if (::stat(machine->root().c_str(), &status) != 0)
        return pathErrorFromErrno(errno, machine->root());
    uid_t user = ::geteuid();
    administratorOut = user == 0 || status.st_uid == user;
    return kErrorSuccess;
}

uint32_t enablePrivilege(std::string_view privilegeName, bool /*enable*/) {
    return privilegeName.empty() ? kErrorInvalidParameter : kErrorSuccess;
}

} // namespace Platform
