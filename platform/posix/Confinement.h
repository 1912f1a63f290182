// The confinement of writes to the machine: every POSIX file service that writes, creates, renames or
// deletes asks here first. A write is judged by where it really lands: the host path's existing prefix is
// resolved with its links, and the landing must lie in one of the machine's own drives (a drive whose
// folder lies below the machine's root, or ROOT/unc) or in a place the application allowed
// (platform/HostAccess.h). Z: leads to the host's root, so it is readable and never written.
//
//   MappedPath mapped;
//   if (uint32_t error = mapPathForWriting(path, WriteTarget::Entry, mapped)) return error;   // 5, 123, ...
#pragma once

#include "platform/posix/FileSupport.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

// What a write changes: the entry itself (deleted, renamed, created as a folder or link, replaced by a
// rename: a link at the end is not followed), or the contents of the file it names (opened for writing:
// a link at the end is followed, a dangling one to where it would create the file).
enum class WriteTarget { Entry, Contents };

// The real host path where `host` (absolute, lexically normal) lands: links in it followed (the last one
// only with followLast), ".." of a link's text applied to the real folder, the part that does not exist
// appended as it stands. 1921 for a loop of links, 206 for a path the host finds too long, the host's
// error for a prefix it cannot look at.
uint32_t resolveLanding(const std::string& host, bool followLast, std::string& landingOut);

// ERROR_SUCCESS when `host`, the mapping of `windowsPath` on `machine`, may be written as `target`;
// ERROR_ACCESS_DENIED (with a debugger line that names the path and where it would land) when it lands
// outside the machine's drives and no allowance covers it; ERROR_INVALID_NAME for a component that is a
// reserved device name (CON, NUL, COM1, ...); resolveLanding's errors.
uint32_t confineWrite(const Machine& machine, std::string_view windowsPath, const std::string& host,
                      WriteTarget target);

// mapPath, then confineWrite.
uint32_t mapPathForWriting(std::string_view windowsPath, WriteTarget target, MappedPath& mappedOut);

// True for a name that Windows keeps for a device: CON, PRN, AUX, NUL, COM1-9 and LPT1-9, without regard
// to case, also with an extension or trailing spaces ("nul.txt", "CON ").
bool isReservedDeviceName(std::string_view name);

} // namespace Platform
