// Windows paths and the host: every path above the platform layer is UTF-8 text in Windows form; it is
// mapped to a host path here, at the boundary, and back.
//
// toHost: "X:\rest" goes through ROOT/dosdevices/x: (c: -> ROOT/drive_c, z: -> /); "\\server\share\rest"
// to ROOT/unc/server/share/rest; a path that starts with one separator ("\tmp", "/tmp") to drive Z:; a
// relative one ("a\b", "C:a") is taken from the emulated process's current folder (Machine::
// currentDirectory, a folder of the machine), never from the host's. '/' separates like '\'; "\\?\" and
// "\\.\" in front of a drive or "UNC\" path are dropped. "." and ".." are resolved and clamped at the root of
// the drive or share, so that no path climbs out of it by its text. A component that exists in another case
// is taken as it exists. Errors: 123 for a component holding <>:"|?* or a control character, 161 for a UNC
// path without a share, 3 for an empty path or a drive the machine does not have, 206 for a path longer
// than 32,767 bytes. Paths of 260 characters and more are taken (as Windows takes long paths); the host
// refuses a name past 255 bytes and a path past 4,095 with 206.
//
// Mapping reads nothing but never decides alone what may be written: every service that writes judges the
// mapped path by where it really lands, links included, and refuses with 5 what lands outside the
// machine's own drives (Z: is the host's root: readable, never written), unless the application allowed
// the place (HostAccess.h). A link inside the machine that leads out stays readable.
//
// Cost: O(1) amortised per component. The folders looked at are listed once, folded for case, and kept
// true by the process's own changes; a folder that changed under the process is listed again. Creating n
// files in one folder is linear (File.h CreateNew to create exclusively, Files.h renameFile to move
// without replacing).
//
// fromHost: the drive whose target is the longest prefix of the (lexically normalised) host path: a path
// under ROOT/drive_c gives "C:\...", one under ROOT/unc/server/share "\\server\share\...", any other
// "Z:\...".
//
//   std::string host;
//   if (uint32_t error = Platform::toHost("C:\\Program Files\\App", host)) ...
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

class Machine;

// On the current machine (ERROR_NOT_READY when there is none).
uint32_t toHost(std::string_view windowsPath, std::string& hostPathOut);
uint32_t fromHost(std::string_view hostPath, std::string& windowsPathOut);

// On a given machine.
uint32_t toHost(const Machine& machine, std::string_view windowsPath, std::string& hostPathOut);
uint32_t fromHost(const Machine& machine, std::string_view hostPath, std::string& windowsPathOut);

// The full Windows form of a path as toHost sees it, without looking at the host's files: "C:\a\b",
// "\\server\share\a", a drive root as "C:\". Same errors as toHost, except that no drive is looked up.
uint32_t fullWindowsPath(std::string_view windowsPath, std::string& fullPathOut);
uint32_t fullWindowsPath(const Machine& machine, std::string_view windowsPath, std::string& fullPathOut);

// File names compared as the file system compares them: without regard to case (Unicode upper case).
bool fileNamesEqual(std::string_view first, std::string_view second);

// True when a file name matches a pattern of '*' (any run of characters) and '?' (one character), without
// regard to case; "*" and "*.*" match every name.
bool matchesFileNamePattern(std::string_view name, std::string_view pattern);

// True when the absolute path lands on a drive of the machine itself, where an installation may write and
// restore: on the emulation any drive but Z: (the host's files) reached through the current machine; on
// Windows every drive and share.
bool isOnMachineDrive(std::string_view windowsPath);

// A name of the machine that paths are mapped through now, for caches kept per machine: the root of the
// current emulated machine (empty when there is none); on Windows, which has one, always empty.
std::string currentMachineKey();

} // namespace Platform
