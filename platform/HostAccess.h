// What of the host, outside the machine, the application may write. An installation writes only on the
// machine's own drives (platform/Paths.h); the host's files are reached as drive Z: and are read-only. The
// exceptions are the places the person named on the command line and what the application writes beside
// them (the configuration file, the debug log, the unpack folder, the package file): the application
// allows each before it writes there. An allowance holds for the current machine until it is withdrawn.
//
//   std::string start;
//   Platform::getHostCurrentDirectory(start);              // "Z:\home\me": base of relative arguments
//   if (uint32_t error = Platform::allowHostFile("Z:\\home\\me\\setup.cfg")) ...
//   if (uint32_t error = Platform::allowHostFolder("Z:\\home\\me\\unpacked")) ...
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

// The host folder the process works in, in Windows form ("Z:\home\me", or "C:\..." when it lies on a
// drive of the machine): the base against which the application makes relative command-line paths
// absolute. Relative paths of the installation itself start from the emulated current folder instead.
uint32_t getHostCurrentDirectory(std::string& pathOut);

// Allows writing the file `path` (Windows form; it need not exist yet) and the files written beside it to
// be renamed over it: names in its folder that begin with its name and a '.' ("setup.cfg.partial"). The
// place is taken where the path really lands now (links followed). ERROR_NOT_READY without a current
// machine, the errors of mapping the path.
uint32_t allowHostFile(std::string_view path);

// Allows writing the folder `path` (it need not exist yet) and everything below it.
uint32_t allowHostFolder(std::string_view path);

// Withdraws every allowance of the current machine.
void withdrawHostAllowances();

} // namespace Platform
