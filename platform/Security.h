// The rights of the current user on the machine. The owner of the machine's folder (and root) is its
// administrator, as every user of an emulated machine is on this system; the machine setting
// MachineSetting::kAdministratorWithdrawn takes the right away, so that the refusal can be seen. Privilege
// requests (such as "SeDebugPrivilege") always succeed: the host has no such privileges to grant.
//
//   bool administrator = false;
//   if (Platform::isUserAdministrator(administrator) != 0 || !administrator) ... refuse ...
#pragma once

#include <cstdint>
#include <string_view>

namespace Platform {

// Whether the current user belongs to the machine's Administrators group. ERROR_NOT_READY without a
// current machine; the error of reading the owner of its folder.
uint32_t isUserAdministrator(bool& administratorOut);

// Switches a privilege of the process on or off. 87 for an empty name.
uint32_t enablePrivilege(std::string_view privilegeName, bool enable);

} // namespace Platform
