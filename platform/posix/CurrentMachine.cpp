// The services that the code above the platform layer reaches through the current machine: its standard
// folders, its registry, whether a path lands on its own drives, its identity for caches, and the
// instruction sets its settings withdraw.
#include "platform/ErrorCodes.h"
#include "platform/InstructionSets.h"
#include "platform/Machine.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/StandardFolders.h"
#include "platform/posix/Drives.h"

#include <cstdlib>
#include <optional>

namespace Platform {

uint32_t standardFolderPath(StandardFolder which, std::string& pathOut) {
    const std::shared_ptr<Machine> machine = Machine::current();
    if (!machine)
        return kErrorNotReady;
    pathOut = machine->folder(which);
    return kErrorSuccess;
}

uint32_t currentRegistry(std::shared_ptr<RegistryStore>& storeOut) {
    const std::shared_ptr<Machine> machine = Machine::current();
    if (!machine)
        return kErrorNotReady;
    return machine->registry(storeOut);
}

bool isOnMachineDrive(std::string_view windowsPath) {
    if (windowsPath.size() >= 2 && (windowsPath[0] == 'Z' || windowsPath[0] == 'z') && windowsPath[1] == ':')
        return false;
    const std::shared_ptr<Machine> machine = Machine::current();
    if (!machine)
        return false;
    const std::string& root = machine->root();
    const auto isBelowRoot = [&root](const std::string& host) {
        return host.size() > root.size() && host.compare(0, root.size(), root) == 0 && host[root.size()] == '/';
    };
    // A path cannot climb above its drive's folder: when that lies below the root, so does the path, and
    // its folders need not be looked at.
    const std::optional<std::string> driveFolder = driveFolderOf(*machine, windowsPath);
    if (!driveFolder)
        return false;
    if (isBelowRoot(*driveFolder))
        return true;
    std::string host;
    return toHost(*machine, windowsPath, host) == kErrorSuccess && isBelowRoot(host);
}

std::string currentMachineKey() {
    const std::shared_ptr<Machine> machine = Machine::current();
    return machine ? machine->root() : std::string();
}

uint32_t withdrawnInstructionSets() {
    const std::shared_ptr<Machine> machine = Machine::current();
    if (!machine)
        return 0;
    const std::optional<std::string> value = machine->settings().get(MachineSetting::kMissingInstructionSets);
    return value ? uint32_t(std::strtoul(value->c_str(), nullptr, 0)) : 0;
}

} // namespace Platform
