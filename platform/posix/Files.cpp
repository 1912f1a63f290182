/*
 * Implements the calls that work on files and folders by path: querying, creating, deleting,
 * renaming, copying, free space, and the temporary and current folders. A call maps its Windows
 * path to a host path, with a confinement check where it writes, tests for roots, locks and entry
 * types as the operation needs, then makes the system call and translates errno. Creations,
 * removals, renames and copies that go through the FolderChange helpers report the names that came
 * or went to the machine's path cache. Deleting and renaming act on a link itself, not on what it
 * leads to.
 */
#include "platform/Files.h"

#include "platform/ErrorCodes.h"
#include "platform/MachineSettings.h"
#include "platform/Paths.h"
#include "platform/posix/Confinement.h"
#include "platform/posix/Errno.h"
#include "platform/posix/FileSupport.h"
#include "platform/posix/HostPath.h"
#include "platform/posix/PathCache.h"
#include "platform/posix/ServiceFault.h"
#include "platform/posix/WriteAll.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace Platform {

namespace {


// Copies from the current position of `in` up to its end; short reads are normal and an
// interrupted one is repeated.
uint32_t copyContents(int in, int out) {
    std::vector<char> buffer(256 * 1024);
    for (;;) {
        ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errorFromErrno(errno);
        if (got == 0)
            return kErrorSuccess;
        if (uint32_t error = writeAll(out, std::string_view(buffer.data(), static_cast<size_t>(got))); error != kErrorSuccess)
            return error;
    }
}

// Renames without replacing an existing entry; EEXIST when there is one.
int renameNoReplace(const std::string& from, const std::string& to) {
    // The kernel tests and renames in one step here, so an entry that appears at the last moment
    // is not overwritten.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL can also mean a folder moved into itself; the plain rename below then reports the
    // same error again.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system that cannot refuse the replacement itself.
    struct stat status {};
    // lstat rather than stat, so that a link that leads nowhere also counts as an existing entry.
    if (::lstat(to.c_str(), &status) == 0)
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Copies a host file beside `to`, then renames the copy into place.
uint32_t copyHostFile(const std::string& from, const std::string& to, bool failIfExists) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return pathErrorFromErrno(errno, from);
    struct stat source {};
    // A folder can be opened for reading, so it has to be refused here.
    if (::fstat(in, &source) != 0 || S_ISDIR(source.st_mode)) {
        uint32_t error = S_ISDIR(source.st_mode) ? kErrorAccessDenied : errorFromErrno(errno);
        ::close(in);
        return error;
    }
    // A short name of its own, so that a target name near the length limit can still be copied.
    std::string copyPath = hostParentDirectory(to) + "/.copy-XXXXXX";
    // mkstemp replaces the X's in the string itself and creates the file for its owner only. Being
    // in the target's folder, the copy can be renamed without crossing file systems, and nobody
    // sees a half-written file under the target name.
    int out = ::mkstemp(copyPath.data());
    if (out < 0) {
        uint32_t error = errno == ENOENT ? kErrorPathNotFound : errorFromErrno(errno);
        ::close(in);
        return error;
    }
    uint32_t error = copyContents(in, out);
    ::close(in);
    // Gives the copy the source's permissions in place of mkstemp's; the mask drops the file type,
    // so 0100644 becomes 0644.
    if (error == kErrorSuccess && ::fchmod(out, source.st_mode & 07777) != 0)
        error = errorFromErrno(errno);
    // Set after the contents, since writing would change the modification time again.
    const timespec times[2] = {source.st_atim, source.st_mtim};
    if (error == kErrorSuccess && ::futimens(out, times) != 0)
        error = errorFromErrno(errno);
    // Closing can report a write that failed late, so it has to come before the rename. An error
    // found earlier takes precedence.
    if (::close(out) != 0 && error == kErrorSuccess)
        error = errorFromErrno(errno);
    if (error == kErrorSuccess) {
        // Without failIfExists the plain rename replaces an existing file in one step.
        int renamed = failIfExists ? renameNoReplace(copyPath, to)
                                   : (::rename(copyPath.c_str(), to.c_str()) == 0 ? 0 : errno);
        if (renamed == EEXIST)
            error = kErrorFileExists;
        else if (renamed == EISDIR)
            error = kErrorAccessDenied;
        else if (renamed != 0)
            error = errorFromErrno(renamed);
    }
    // After a successful rename the temporary name no longer exists; after any failure it is
    // cleared away here.
    if (error != kErrorSuccess)
        ::unlink(copyPath.c_str());
    return error;
}

// copyHostFile, told to the path cache of `machine`.
uint32_t copyHostFileTold(const Machine& machine, const std::string& from, const std::string& to, bool failIfExists) {
    // The change spans the whole copy, but only the final name is reported, not the temporary one.
    PathCache::FolderChange change(machine.pathCache(), hostParentDirectory(to));
    uint32_t error = copyHostFile(from, to, failIfExists);
    if (error == kErrorSuccess)
        change.added(hostFileName(to));
    return error;
}

// renameNoReplace, told to the path cache: one change when both lie in one folder, else one per folder,
// taken in the order of their paths so that two threads never wait for each other.
int renameHostEntry(const Machine& machine, const std::string& from, const std::string& to, bool structural) {
    PathCache& cache = machine.pathCache();
    const std::string fromFolder = hostParentDirectory(from);
    const std::string toFolder = hostParentDirectory(to);
    int failure = 0;
    {
        std::optional<PathCache::FolderChange> first, second;
        // The smaller path comes first whatever the direction. For a move from /r/b to /r/a,
        // `first` stands for /r/a and `second` for /r/b, so the source is `second` and the target
        // `first`; the reverse move takes the folders in the same order. Within one folder both
        // references lead to `first`.
        first.emplace(cache, std::min(fromFolder, toFolder));
        if (fromFolder != toFolder)
            second.emplace(cache, std::max(fromFolder, toFolder));
        PathCache::FolderChange& atSource = fromFolder <= toFolder || !second ? *first : *second;
        PathCache::FolderChange& atTarget = toFolder <= fromFolder || !second ? *first : *second;
        failure = renameNoReplace(from, to);
        if (failure == 0) {
            atSource.removed(hostFileName(from));
            atTarget.added(hostFileName(to));
        }
    }
    // What was known below the old path of a folder or link no longer holds. This waits until both
    // folder changes have ended.
    if (failure == 0 && structural)
        cache.forgetStructure(from);
    return failure;
}

// The name that the last component of a Windows path gives, as written.
std::string lastWindowsComponent(std::string_view windowsPath) {
    // "C:\Dir\New.TXT" gives "New.TXT"; a path that cannot be completed gives an empty string.
    std::string full;
    if (fullWindowsPath(windowsPath, full) != kErrorSuccess)
        return {};
    size_t separator = full.find_last_of('\\');
    return separator == std::string::npos ? full : full.substr(separator + 1);
}

} // namespace

uint32_t getFileInfo(std::string_view path, FileInfo& infoOut) {
    PathCache::Look look;
    MappedPath mapped;
    if (uint32_t error = mapPath(path, mapped); error != kErrorSuccess)
        return error;
    struct stat status {};
    // Describes a link itself, so a link that leads nowhere still has information.
    if (::lstat(mapped.host.c_str(), &status) != 0)
        return pathErrorFromErrno(errno, mapped.host);
    infoOut = fileInfoFromStat(mapped.host, status);
    return kErrorSuccess;
}

uint32_t getFileAttributes(std::string_view path) {
    FileInfo info;
    // Every failure ends in the same value, so a caller that needs the reason has to use
    // getFileInfo.
    return getFileInfo(path, info) == kErrorSuccess ? info.attributes : kInvalidFileAttributes;
}

uint32_t setFileReadOnly(std::string_view path, bool readOnly) {
    MappedPath mapped;
    if (uint32_t error = mapPathForWriting(path, WriteTarget::Contents, mapped); error != kErrorSuccess)
        return error;
    struct stat status {};
    // Both stat and chmod follow a link, so the file it leads to changes, in keeping with
    // WriteTarget::Contents.
    if (::stat(mapped.host.c_str(), &status) != 0)
        return pathErrorFromErrno(errno, mapped.host);
    // Read-only takes the write permission from everyone, while the way back returns it to the
    // owner alone: 0664 becomes 0444 and then 0644.
    const mode_t mode = readOnly ? (status.st_mode & ~mode_t(0222)) : (status.st_mode | S_IWUSR);
    if (::chmod(mapped.host.c_str(), mode & 07777) != 0)
        return pathErrorFromErrno(errno, mapped.host);
    return kErrorSuccess;
}

bool fileExists(std::string_view path) {
    // True for folders and links as well, and false also when the entry cannot be reached, for
    // instance for lack of permission.
    return getFileAttributes(path) != kInvalidFileAttributes;
}

bool isDirectory(std::string_view path) {
    uint32_t attributes = getFileAttributes(path);
    // The failure value is no set of flags, so it is ruled out before a bit is tested.
    return attributes != kInvalidFileAttributes && (attributes & kFileAttributeDirectory) != 0;
}

uint32_t createDirectory(std::string_view path) {
    PathCache::Look look;
    MappedPath mapped;
    if (uint32_t error = mapPathForWriting(path, WriteTarget::Entry, mapped); error != kErrorSuccess)
        return error;
    int failure = 0;
    {
        PathCache::FolderChange change(mapped.machine->pathCache(), hostParentDirectory(mapped.host));
        failure = ::mkdir(mapped.host.c_str(), 0777) == 0 ? 0 : errno;
        if (failure == 0)
            change.added(hostFileName(mapped.host));
    }
    if (failure == 0)
        return kErrorSuccess;
    // For mkdir a missing name can only be a folder on the way, so no look at the parent is
    // needed.
    return failure == ENOENT ? kErrorPathNotFound : errorFromErrno(failure);
}

uint32_t removeDirectory(std::string_view path) {
    PathCache::Look look;
    MappedPath mapped;
    if (uint32_t error = mapPathForWriting(path, WriteTarget::Entry, mapped); error != kErrorSuccess)
        return error;
    if (isDriveOrShareRoot(*mapped.machine, path))
        return kErrorAccessDenied;
    struct stat status {};
    if (::lstat(mapped.host.c_str(), &status) != 0)
        return pathErrorFromErrno(errno, mapped.host);
    // Remembered now, because the stat in the next condition overwrites the status with that of
    // the link's target.
    bool isLink = S_ISLNK(status.st_mode);
    // A link to a folder is removed like a folder; one to a file, or to nothing, is refused as not
    // being a folder.
    if (isLink && (::stat(mapped.host.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)))
        return kErrorDirectory;
    if (!S_ISDIR(status.st_mode))
        return kErrorDirectory;
    if (mapped.isLocked())
        return kErrorSharingViolation;
    // A link needs a plain unlink, as AT_REMOVEDIR would fail on it; the folder it leads to stays
    // with its contents.
    int failure = removeHostEntry(mapped, isLink ? 0 : AT_REMOVEDIR, isLink);
    if (failure == 0)
        return kErrorSuccess;
    // EEXIST is the other value by which a file system may report that the folder still has
    // entries.
    return failure == EEXIST ? kErrorDirNotEmpty : errorFromErrno(failure);
}

namespace {

// True when the file is the program of a running process (/proc/PID/exe leads to it).
bool isRunningImage(const struct stat& file) {
    DIR* processes = ::opendir("/proc");
    // Without /proc nothing counts as running, and the deletion goes ahead.
    if (!processes)
        return false;
    bool running = false;
    while (const dirent* entry = ::readdir(processes)) {
        // Process folders are named by number, without a leading zero; entries such as "self" are
        // passed over.
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
            continue;
        struct stat image {};
        const std::string exe = std::string("/proc/") + entry->d_name + "/exe";
        // Device and inode identify the file, so a program started through another hard link is
        // recognised too. A process whose link cannot be followed, such as a kernel thread, is
        // skipped.
        if (::stat(exe.c_str(), &image) == 0 && image.st_dev == file.st_dev && image.st_ino == file.st_ino) {
            running = true;
            break;
        }
    }
    ::closedir(processes);
    return running;
}

// Shared by both deletions; `whenInUse` leaves out the test for a running program.
uint32_t deleteMapped(std::string_view path, bool whenInUse) {
    PathCache::Look look;
    MappedPath mapped;
    if (uint32_t error = mapPathForWriting(path, WriteTarget::Entry, mapped); error != kErrorSuccess)
        return error;
    struct stat status {};
    if (::lstat(mapped.host.c_str(), &status) != 0)
        return pathErrorFromErrno(errno, mapped.host);
    // Only real folders are refused: a link to a folder is deleted here as a link.
    if (S_ISDIR(status.st_mode))
        return kErrorAccessDenied;
    if (mapped.isLocked())
        return kErrorSharingViolation;
    // The host itself would let a running program be unlinked, so the refusal is made here when
    // the machine's setting asks for it. The walk through /proc comes last because it costs the
    // most.
    if (!whenInUse && S_ISREG(status.st_mode) && mapped.machine &&
        mapped.machine->settings().flag(MachineSetting::kRunningImagesLocked) && isRunningImage(status))
        return kErrorAccessDenied;
    if (int failure = removeHostEntry(mapped, 0, S_ISLNK(status.st_mode)))
        return pathErrorFromErrno(failure, mapped.host);
    return kErrorSuccess;
}

} // namespace

uint32_t deleteFile(std::string_view path) { return deleteMapped(path, false); }

// The name goes at once, not at a restart; a process that runs the file keeps its contents until
// it ends.
uint32_t deleteFileOnRestart(std::string_view path) { return deleteMapped(path, true); }

// Tries a rename that replaces nothing and works from its result: EEXIST may be a mere change of
// case, and EXDEV leads to a copy followed by a deletion.
uint32_t renameFile(std::string_view from, std::string_view to) {
    PathCache::Look look;
    MappedPath source, target;
    if (uint32_t error = mapPathForWriting(from, WriteTarget::Entry, source); error != kErrorSuccess)
        return error;
    if (uint32_t error = mapPathForWriting(to, WriteTarget::Entry, target); error != kErrorSuccess)
        return error;
    if (isDriveOrShareRoot(*source.machine, from))
        return kErrorAccessDenied;
    struct stat sourceStatus {
    }, targetStatus{};
    if (::lstat(source.host.c_str(), &sourceStatus) != 0)
        return pathErrorFromErrno(errno, source.host);
    if (source.isLocked())
        return kErrorSharingViolation;
    // Determined beforehand, since after the rename the old name can no longer be examined.
    const bool structural = S_ISDIR(sourceStatus.st_mode) || S_ISLNK(sourceStatus.st_mode);
    // A copy, because a change of case replaces the last component further down.
    std::string destination = target.host;
    // The rename itself tells whether the target exists; only then is it looked at.
    int failure = destination == source.host ? EEXIST
                                             : renameHostEntry(*source.machine, source.host, destination, structural);
    if (failure == EEXIST) {
        if (::lstat(destination.c_str(), &targetStatus) != 0)
            return kErrorAlreadyExists;
        // Device and inode alone would also match two hard links, so the folder and the name,
        // compared without case, have to agree too. "a.txt" and "b.txt" on one inode remain two
        // entries, and the rename is refused.
        bool sameEntry = targetStatus.st_dev == sourceStatus.st_dev &&
                         targetStatus.st_ino == sourceStatus.st_ino &&
                         hostParentDirectory(destination) == hostParentDirectory(source.host) &&
                         fileNamesEqual(hostFileName(destination), hostFileName(source.host));
        if (!sameEntry)
            return kErrorAlreadyExists;
        // The target is the source in another case: the name changes to the case that was asked for.
        destination = joinHostPath(hostParentDirectory(source.host), lastWindowsComponent(to));
        // The name already has the spelling that was asked for, so nothing is left to do.
        if (destination == source.host)
            return kErrorSuccess;
        failure = renameHostEntry(*source.machine, source.host, destination, structural);
    }
    if (failure == 0)
        return kErrorSuccess;
    if (failure == EEXIST)
        return kErrorAlreadyExists;
    // The source was found above, so the missing part is taken to be the target's folder.
    if (failure == ENOENT)
        return kErrorPathNotFound;
    // A rename cannot cross file systems. Folders and links are not copied and end with the
    // table's code for EXDEV.
    if (failure == EXDEV && !S_ISDIR(sourceStatus.st_mode) && !S_ISLNK(sourceStatus.st_mode)) {
        // The copy must not replace anything either, and its "file exists" is turned into the code
        // that a rename gives.
        if (uint32_t error = copyHostFileTold(*source.machine, source.host, destination, true))
            return error == kErrorFileExists ? kErrorAlreadyExists : error;
        // If the source cannot be removed, the error is returned and the finished copy stays
        // beside it.
        if (int unlinked = removeHostEntry(source, 0))
            return errorFromErrno(unlinked);
        return kErrorSuccess;
    }
    return errorFromErrno(failure);
}

// Puts `from` in the place of `to` in one step, whether or not `to` exists. Unlike renameFile it
// has no copy to fall back on, so both have to lie on one file system.
uint32_t replaceFile(std::string_view from, std::string_view to) {
    MappedPath source, target;
    if (uint32_t error = mapPathForWriting(from, WriteTarget::Entry, source); error != kErrorSuccess)
        return error;
    if (uint32_t error = mapPathForWriting(to, WriteTarget::Entry, target); error != kErrorSuccess)
        return error;
    if (isDriveOrShareRoot(*source.machine, from) || isDriveOrShareRoot(*target.machine, to))
        return kErrorAccessDenied;
    struct stat sourceStatus {
    }, targetStatus{};
    if (::lstat(source.host.c_str(), &sourceStatus) != 0)
        return pathErrorFromErrno(errno, source.host);
    // A missing target is no error; its status is read below only when this is true.
    const bool targetExists = ::lstat(target.host.c_str(), &targetStatus) == 0;
    if (S_ISDIR(sourceStatus.st_mode) || (targetExists && S_ISDIR(targetStatus.st_mode)))
        return kErrorAccessDenied;
    if (source.isLocked() || (targetExists && target.isLocked()))
        return kErrorSharingViolation;
    if (::rename(source.host.c_str(), target.host.c_str()) != 0)
        return errno == ENOENT ? kErrorPathNotFound : errorFromErrno(errno);
    return kErrorSuccess;
}

uint32_t copyFile(std::string_view from, std::string_view to, bool failIfExists) {
    MappedPath source, target;
    // The source is only read, so it is mapped without the confinement check that the target gets.
    if (uint32_t error = mapPath(from, source); error != kErrorSuccess)
        return error;
    if (uint32_t error = mapPathForWriting(to, WriteTarget::Entry, target); error != kErrorSuccess)
        return error;
    struct stat targetStatus {};
    // Answers the plain cases before any data is copied. A target link that leads nowhere passes
    // here, and with failIfExists the final rename still refuses it.
    if (::stat(target.host.c_str(), &targetStatus) == 0) {
        if (failIfExists)
            return kErrorFileExists;
        if (S_ISDIR(targetStatus.st_mode))
            return kErrorAccessDenied;
    }
    if (target.isLocked())
        return kErrorSharingViolation;
    return copyHostFileTold(*target.machine, source.host, target.host, failIfExists);
}

uint32_t getDiskFreeSpace(std::string_view path, DiskSpace& spaceOut) {
    MappedPath mapped;
    if (uint32_t error = mapPath(path, mapped); error != kErrorSuccess)
        return error;
    struct statvfs volume {};
    if (::statvfs(mapped.host.c_str(), &volume) != 0)
        return errno == ENOENT ? kErrorPathNotFound : errorFromErrno(errno);
    // The block counts are in units of f_frsize; f_bsize serves where that is 0. With 1000 blocks
    // of 4096 bytes available, the caller is told 4096000.
    uint64_t unit = volume.f_frsize ? volume.f_frsize : volume.f_bsize;
    // f_bavail leaves out the blocks reserved for privileged processes, while f_bfree below
    // includes them.
    spaceOut.freeBytesAvailable = static_cast<uint64_t>(volume.f_bavail) * unit;
    spaceOut.totalBytes = static_cast<uint64_t>(volume.f_blocks) * unit;
    spaceOut.totalFreeBytes = static_cast<uint64_t>(volume.f_bfree) * unit;
    uint64_t small = 0;
    if (injectedLimit(MachineSetting::kFreeSpace, small)) {
        // The limit can only lower the figures: a limit of 5 MB turns 1 GB free into 5 MB but
        // leaves 3 MB alone. The total size stays as it is.
        spaceOut.freeBytesAvailable = std::min(spaceOut.freeBytesAvailable, small);
        spaceOut.totalFreeBytes = std::min(spaceOut.totalFreeBytes, small);
    }
    return kErrorSuccess;
}

uint32_t getTempDirectory(std::string& pathOut) {
    std::shared_ptr<Machine> machine = Machine::current();
    if (!machine)
        return kErrorNotReady;
    std::string folder = machine->folder(StandardFolder::Temp);
    std::string host;
    if (uint32_t error = toHost(*machine, folder, host); error != kErrorSuccess)
        return error;
    // Has to precede the creation below, so that no folder is made in a place where writing is
    // refused.
    if (uint32_t error = confineWrite(*machine, folder, host, WriteTarget::Entry); error != kErrorSuccess)
        return error;
    if (uint32_t error = createHostDirectories(host); error != kErrorSuccess)
        return error;
    // The result ends in a backslash, so a file name can be appended directly; it is set only once
    // the folder exists.
    pathOut = folder + "\\";
    return kErrorSuccess;
}

uint32_t getCurrentDirectory(std::string& pathOut) {
    std::shared_ptr<Machine> machine = Machine::current();
    if (!machine)
        return kErrorNotReady;
    pathOut = machine->currentDirectory();
    return kErrorSuccess;
}

// The emulated process's folder changes; the host process stays where it is.
uint32_t setCurrentDirectory(std::string_view path) {
    MappedPath mapped;
    if (uint32_t error = mapPath(path, mapped); error != kErrorSuccess)
        return error;
    struct stat status {};
    // Follows links, so a link to a folder can become the current folder.
    if (::stat(mapped.host.c_str(), &status) != 0)
        return errno == ENOTDIR ? kErrorDirectory : pathErrorFromErrno(errno, mapped.host);
    if (!S_ISDIR(status.st_mode))
        return kErrorDirectory;
    std::string windows;
    // The path is built back from the host path, so what is stored does not depend on the folder a
    // relative argument started from.
    if (uint32_t error = fromHost(*mapped.machine, mapped.host, windows); error != kErrorSuccess)
        return error;
    mapped.machine->setCurrentDirectory(std::move(windows));
    return kErrorSuccess;
}

} // namespace Platform
