// The fault seams the POSIX services share: a machine setting that names the Windows error code a service
// is to fail with, so that tests (and child processes working on the same machine) see the failure for real;
// the kill seam, which ends a process as kill -9 does right before its Nth change of the machine; and the
// small disk, whose writes fail once a process has written the bytes the kWriteLimit setting allows.
//
//   if (uint32_t error = Platform::injectedFault(MachineSetting::kProcessFault)) return error;
//   Platform::passChange(&machine);   // before a file is written, created, renamed or deleted, a registry write
#pragma once

#include <cstdint>
#include <string_view>

namespace Platform {

class Machine;

// The code the current machine's setting `name` holds (a decimal number); ERROR_GEN_FAILURE for a value
// that is no positive number; ERROR_SUCCESS when the setting is absent or there is no current machine.
uint32_t injectedFault(std::string_view name);

// Counts one change of the machine by this process, in a process whose environment holds
// TARVO_INSTALLER_COUNT_CHANGES=1 (MachineSettings.h: kKillAtChange): at the count the setting names, the
// setting is removed and the process killed by SIGKILL (or sent the kKillSignal setting's signal) before
// the change is made; the process's other threads make no further change until the signal has taken it.
// Nothing otherwise. `machine`: the machine changed, when the caller knows it.
void passChange(const Machine* machine = nullptr);

// The current machine's setting `name` as a number of bytes; false when it is absent or no number.
bool injectedLimit(std::string_view name, uint64_t& limitOut);

// Charges a write of `count` bytes to the process's total against the kWriteLimit setting: `allowed`
// receives what may still be written (all of it without a limit), and the result is kErrorDiskFull when
// that is less than `count`.
uint32_t chargeDiskWrite(uint32_t count, uint32_t& allowed);

} // namespace Platform
