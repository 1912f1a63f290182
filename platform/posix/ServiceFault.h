// The fault seam the POSIX services share: a machine setting that names the Windows error code a service
// is to fail with, so that tests (and child processes working on the same machine) see the failure for real.
//
//   if (uint32_t error = Platform::injectedFault(MachineSetting::kProcessFault)) return error;
#pragma once

#include <cstdint>
#include <string_view>

namespace Platform {

// The code the current machine's setting `name` holds (a decimal number); ERROR_GEN_FAILURE for a value
// that is no positive number; ERROR_SUCCESS when the setting is absent or there is no current machine.
uint32_t injectedFault(std::string_view name);

} // namespace Platform
