// What a new registry store holds: the keys and values that the installer and the programs it runs read from
// a Windows machine, with the machine's folders in Windows form.
#pragma once

#include "platform/posix/RegistryTree.h"
#include "platform/Registry.h"

#include <cstdint>

namespace Platform {

// Fills a new machine's HKEY_LOCAL_MACHINE (below its hive root).
uint32_t seedMachine(RegistryTree& tree, int64_t localMachineRoot);

// Makes the hive HKEY_USERS\<sid> of a user seen for the first time (it must be missing) and fills it.
uint32_t seedUser(RegistryTree& tree, int64_t usersRoot, const RegistryUser& user);

} // namespace Platform
