/*
 * Supplies the steps that the file services share: mapping a path together with its machine,
 * opening and removing entries, and turning stat results into Windows file information. A creation
 * or removal happens while a FolderChange for the parent folder is alive, and the name is reported
 * to it only on success. The errno value is saved inside that block, because ending the change may
 * overwrite it.
 */
#include "platform/posix/FileSupport.h"

#include "platform/ErrorCodes.h"
#include "platform/Paths.h"
#include "platform/posix/HostPath.h"
#include "platform/posix/PathCache.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace Platform {

uint32_t mapPath(std::string_view windowsPath, MappedPath& mappedOut) {
    // The result holds the machine, so the lock tests and cache updates that follow use the one
    // the path was mapped on, even if the current machine changes.
    mappedOut.machine = Machine::current();
    if (!mappedOut.machine)
        return kErrorNotReady;
    return toHost(*mappedOut.machine, windowsPath, mappedOut.host);
}

bool isDriveOrShareRoot(const Machine& machine, std::string_view windowsPath) {
    std::string full;
    if (fullWindowsPath(machine, windowsPath, full) != kErrorSuccess)
        return false;
    // The full form of a drive root has three characters, as in "C:\".
    if (full.size() == 3 && full[1] == ':')
        return true;
    // The first backslash after the leading pair must also be the last: "\\server\share" has one,
    // at index 8, while "\\server\share\x" has a second.
    return full.rfind("\\\\", 0) == 0 && full.find('\\', 2) == full.rfind('\\');
}

int openHostFile(const MappedPath& mapped, int flags, mode_t mode) {
    // Without O_CREAT no name can appear in the folder, so the cache has nothing to learn.
    if ((flags & O_CREAT) == 0)
        return ::open(mapped.host.c_str(), flags, mode);
    int fd = -1;
    int openError = 0;
    {
        PathCache::FolderChange change(mapped.machine->pathCache(), hostParentDirectory(mapped.host));
        fd = ::open(mapped.host.c_str(), flags, mode);
        openError = errno;
        // This also runs when the file was already there, since O_CREAT alone does not tell the
        // two cases apart.
        if (fd >= 0)
            change.added(hostFileName(mapped.host));
    }
    errno = openError;
    return fd;
}

// Removes the entry of a mapped path (`flags` as unlinkat's) and tells the path cache; an entry that a
// path may lead through (a folder, a link) makes it forget what it knew below. The errno value or 0.
int removeHostEntry(const MappedPath& mapped, int flags, bool isLink) {
    int failure = 0;
    {
        PathCache::FolderChange change(mapped.machine->pathCache(), hostParentDirectory(mapped.host));
        failure = ::unlinkat(AT_FDCWD, mapped.host.c_str(), flags) == 0 ? 0 : errno;
        if (failure == 0)
            change.removed(hostFileName(mapped.host));
    }
    if (failure == 0 && (isLink || (flags & AT_REMOVEDIR) != 0))
        mapped.machine->pathCache().forgetStructure(mapped.host);
    return failure;
}

uint64_t fileTimeFromTimespec(const timespec& time) {
    // FILETIME counts from 1601-01-01; the Unix epoch lies 11644473600 seconds later.
    constexpr int64_t kEpochDifference = 11644473600LL;
    int64_t seconds = static_cast<int64_t>(time.tv_sec) + kEpochDifference;
    // A time before 1601 becomes 0 instead of wrapping around in the unsigned result.
    if (seconds < 0)
        return 0;
    // In units of 100 ns: 1 second and 500 ns after the Unix epoch give 116444736010000005.
    return static_cast<uint64_t>(seconds) * 10000000ULL + static_cast<uint64_t>(time.tv_nsec) / 100;
}

FileInfo fileInfoFromStat(const std::string& hostPath, const struct stat& status) {
    FileInfo info;
    info.attributes = 0;
    if (S_ISLNK(status.st_mode)) {
        info.attributes |= kFileAttributeReparsePoint;
        // A link to a folder carries both flags; one that leads nowhere is a reparse point only.
        struct stat target {};
        if (::stat(hostPath.c_str(), &target) == 0 && S_ISDIR(target.st_mode))
            info.attributes |= kFileAttributeDirectory;
    } else if (S_ISDIR(status.st_mode)) {
        info.attributes |= kFileAttributeDirectory;
    } else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) {
        info.attributes |= kFileAttributeDevice;
    } else {
        info.attributes |= kFileAttributeArchive;
        info.size = static_cast<uint64_t>(status.st_size);
    }
    if (!S_ISLNK(status.st_mode) && (status.st_mode & S_IWUSR) == 0)
        info.attributes |= kFileAttributeReadOnly;
    info.lastAccessTime = fileTimeFromTimespec(status.st_atim);
    info.lastWriteTime = fileTimeFromTimespec(status.st_mtim);
    // The time of the last status change stands in where no birth time can be had.
    info.creationTime = fileTimeFromTimespec(status.st_ctim);
    struct statx extended {};
    // The call can succeed without a birth time; only the mask tells whether the file system
    // supplied one.
    if (::statx(AT_FDCWD, hostPath.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &extended) == 0 &&
        (extended.stx_mask & STATX_BTIME)) {
        timespec birth{static_cast<time_t>(extended.stx_btime.tv_sec),
                       static_cast<long>(extended.stx_btime.tv_nsec)};
        info.creationTime = fileTimeFromTimespec(birth);
    }
    return info;
}

} // namespace Platform
