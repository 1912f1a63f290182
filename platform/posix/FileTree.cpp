// Folder listings and recursive deletion (the part of Files.h that walks folders).
#include "platform/Files.h"

#include "platform/ErrorCodes.h"
#include "platform/Paths.h"
#include "platform/posix/Confinement.h"
#include "platform/posix/Errno.h"
#include "platform/FileNameCase.h"
#include "platform/posix/FileSupport.h"
#include "platform/posix/HostPath.h"
#include "platform/posix/PathCache.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

namespace {

// The names in an open folder, "." and ".." left out. `fd` stays open.
uint32_t readNames(int fd, std::vector<std::string>& names) {
    // closedir closes the descriptor it was given, so the listing gets a duplicate and `fd` stays
    // with the caller. Both share one read position, hence the rewind.
    int listingFd = ::dup(fd);
    if (listingFd < 0)
        return errorFromErrno(errno);
    DIR* listing = ::fdopendir(listingFd);
    if (!listing) {
        uint32_t error = errorFromErrno(errno);
        ::close(listingFd);
        return error;
    }
    ::rewinddir(listing);
    // readdir returns null at the end and on failure alike, and only errno tells them apart. It is
    // cleared again after each name, because storing the name may have changed it.
    errno = 0;
    while (dirent* entry = ::readdir(listing)) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
        errno = 0;
    }
    uint32_t error = errno != 0 ? errorFromErrno(errno) : kErrorSuccess;
    ::closedir(listing);
    return error;
}

// Lets a walk go on after a failure and still report the one that came first, which is usually the
// cause of those that follow.
void keepFirst(uint32_t& firstError, uint32_t error) {
    if (firstError == kErrorSuccess)
        firstError = error;
}

// Deletes everything in the open folder `fd` (host path `hostFolder`). Entries are reached relative to
// their folder and folders are opened with O_NOFOLLOW, so that no link is followed even if one replaces
// a folder while the walk runs.
void removeContents(int fd, const std::string& hostFolder, const Machine* machine, uint32_t& firstError) {
    // The names are collected before anything is deleted, so that the removals do not disturb the
    // reading of the folder.
    std::vector<std::string> names;
    if (uint32_t error = readNames(fd, names); error != kErrorSuccess) {
        keepFirst(firstError, error);
        return;
    }
    for (const std::string& name : names) {
        std::string hostEntry = joinHostPath(hostFolder, name);
        struct stat status {};
        if (::fstatat(fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            // An entry that vanished in the meantime is what the deletion wanted, so it is no
            // failure.
            if (errno != ENOENT)
                keepFirst(firstError, errorFromErrno(errno));
            continue;
        }
        // The status is that of the entry itself: a link to a folder is no folder here and is
        // unlinked without touching what it leads to.
        bool folder = S_ISDIR(status.st_mode);
        if (folder) {
            int child = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0) {
                keepFirst(firstError, errorFromErrno(errno));
                continue;
            }
            // The contents go first because only an empty folder can be removed. If something
            // inside stays, the removal of this folder fails as well, but the inner error was
            // noted earlier and is kept. Each level of depth holds one more descriptor open.
            removeContents(child, hostEntry, machine, firstError);
            ::close(child);
        }
        // A locked entry stays and is noted; its siblings are still deleted.
        if (machine && machine->isHostPathLocked(hostEntry)) {
            keepFirst(firstError, kErrorSharingViolation);
            continue;
        }
        if (::unlinkat(fd, name.c_str(), folder ? AT_REMOVEDIR : 0) != 0 && errno != ENOENT)
            keepFirst(firstError, errno == EEXIST ? kErrorDirNotEmpty : errorFromErrno(errno));
    }
}

// Sorts by name without regard to case; names equal but for case in byte order.
void sortByName(std::vector<DirectoryEntry>& entries) {
    // Each name is folded once here rather than at every comparison of the sort.
    std::vector<std::pair<std::u32string, DirectoryEntry>> keyed;
    keyed.reserve(entries.size());
    // The move is only a cast until the pair is built, and by then the name has been folded.
    for (DirectoryEntry& entry : entries)
        keyed.emplace_back(foldFileName(entry.name), std::move(entry));
    std::sort(keyed.begin(), keyed.end(), [](const auto& first, const auto& second) {
        // "b", "a", "A" become "A", "a", "b": the first two fold alike, and the byte of "A" is the
        // smaller one.
        return first.first != second.first ? first.first < second.first
                                           : first.second.name < second.second.name;
    });
    entries.clear();
    for (auto& [key, entry] : keyed)
        entries.push_back(std::move(entry));
}

} // namespace

uint32_t listDirectory(std::string_view directory, std::string_view pattern,
                       std::vector<DirectoryEntry>& entriesOut) {
    // Cleared before anything can fail, so an error leaves an empty list.
    entriesOut.clear();
    MappedPath mapped;
    if (uint32_t error = mapPath(directory, mapped); error != kErrorSuccess)
        return error;
    // Without O_NOFOLLOW a link to a folder can be listed, whereas the deletion below refuses to
    // open one.
    int fd = ::open(mapped.host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return kErrorPathNotFound;
        return errno == ENOTDIR ? kErrorDirectory : errorFromErrno(errno);
    }
    std::vector<std::string> names;
    uint32_t error = readNames(fd, names);
    ::close(fd);
    if (error != kErrorSuccess)
        return error;
    for (std::string& name : names) {
        // Tested before lstat, so that names outside the pattern cost no system call.
        if (!matchesFileNamePattern(name, pattern))
            continue;
        std::string hostEntry = joinHostPath(mapped.host, name);
        struct stat status {};
        if (::lstat(hostEntry.c_str(), &status) != 0)
            continue; // gone since the folder was read
        entriesOut.push_back(DirectoryEntry{std::move(name), fileInfoFromStat(hostEntry, status)});
    }
    sortByName(entriesOut);
    return kErrorSuccess;
}

uint32_t removeDirectoryTree(std::string_view path) {
    MappedPath mapped;
    if (uint32_t error = mapPathForWriting(path, WriteTarget::Entry, mapped); error != kErrorSuccess)
        return error;
    // The root of a drive or share is refused before anything inside it is touched.
    if (isDriveOrShareRoot(*mapped.machine, path))
        return kErrorAccessDenied;
    struct stat status {};
    if (::lstat(mapped.host.c_str(), &status) != 0)
        return pathErrorFromErrno(errno, mapped.host);
    // A file or link is removed by itself; what a link leads to stays.
    if (!S_ISDIR(status.st_mode)) {
        if (mapped.isLocked())
            return kErrorSharingViolation;
        int failure = removeHostEntry(mapped, 0, S_ISLNK(status.st_mode));
        return failure == 0 ? kErrorSuccess : pathErrorFromErrno(failure, mapped.host);
    }
    // Should a link have taken the folder's place since lstat, the open fails instead of following
    // it.
    int fd = ::open(mapped.host.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errorFromErrno(errno);
    uint32_t firstError = kErrorSuccess;
    removeContents(fd, mapped.host, mapped.machine.get(), firstError);
    ::close(fd);
    // What the cache knew below is gone, or partly gone.
    mapped.machine->pathCache().forgetStructure(mapped.host);
    // The top folder goes last, once it is empty. When something inside could not be deleted, that
    // error is already noted and is the one returned.
    if (mapped.isLocked())
        keepFirst(firstError, kErrorSharingViolation);
    else if (int failure = removeHostEntry(mapped, AT_REMOVEDIR))
        keepFirst(firstError, failure == EEXIST ? kErrorDirNotEmpty : errorFromErrno(failure));
    return firstError;
}

} // namespace Platform
