// What the POSIX file services share: a Windows path mapped on the current machine together with that
// machine (for its locked paths), and the translation of stat results into Windows file information.
#pragma once

#include "platform/Files.h"
#include "platform/Machine.h"

#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace Platform {

struct MappedPath {
    std::shared_ptr<Machine> machine;
    std::string host;

    bool isLocked() const { return machine && machine->isHostPathLocked(host); }
};

// Maps `windowsPath` on the current machine: ERROR_NOT_READY without one, else toHost's result.
uint32_t mapPath(std::string_view windowsPath, MappedPath& mappedOut);

// True when a path names the root of a drive (C:\ or Z:\, also as "\" or "C:\x\..") or of a share
// (\\server\share). Such a root is neither removed nor renamed: Z: is the host's own root.
bool isDriveOrShareRoot(const Machine& machine, std::string_view windowsPath);

// ::open of the mapped path (errno kept for the caller); a file it creates is told to the machine's
// path cache, so that the folder's listing stays true without being read again.
int openHostFile(const MappedPath& mapped, int flags, mode_t mode);

// Removes the entry of a mapped path (`flags` as unlinkat's: AT_REMOVEDIR for a folder) and tells the
// path cache; an entry that paths may lead through (a folder, a link) makes it forget what it knew of
// what lies below. The errno value of the failure, or 0.
int removeHostEntry(const MappedPath& mapped, int flags, bool isLink = false);

uint64_t fileTimeFromTimespec(const timespec& time);

// The information of an entry that lstat described; `hostPath` is followed only to tell whether a link
// leads to a folder, and to read the birth time.
FileInfo fileInfoFromStat(const std::string& hostPath, const struct stat& status);

} // namespace Platform
