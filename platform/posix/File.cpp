/*
 * Implements an open file on top of a POSIX descriptor. Opening maps the Windows path, applies the
 * confinement, lock and read-only checks, and only then opens the host file; the descriptor is
 * stored last, so a failed open leaves the object closed. The object owns its descriptor, and a
 * negative handle means closed. The access kept from the opening decides which later calls are
 * refused, and reading, writing, seeking and truncating share the descriptor's one position.
 */
#include "platform/File.h"

#include "platform/ErrorCodes.h"
#include "platform/posix/Confinement.h"
#include "platform/posix/Errno.h"
#include "platform/posix/FileSupport.h"
#include "platform/posix/PathCache.h"
#include "platform/posix/ServiceFault.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace Platform {

namespace {

int openFlags(const FileOpenOptions& options) {
    int flags = O_CLOEXEC;
    bool truncates = options.disposition == FileDisposition::CreateAlways ||
                     options.disposition == FileDisposition::TruncateExisting;
    // Creating or truncating needs a descriptor that may write, even when the caller only reads.
    if (options.access == FileAccess::ReadWrite || (options.access == FileAccess::Read && truncates))
        flags |= O_RDWR;
    else if (options.access == FileAccess::Write)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    switch (options.disposition) {
    case FileDisposition::OpenExisting:
        break;
    case FileDisposition::OpenAlways:
        flags |= O_CREAT;
        break;
    case FileDisposition::CreateAlways:
        flags |= O_CREAT | O_TRUNC;
        break;
    case FileDisposition::CreateNew:
        flags |= O_CREAT | O_EXCL;
        break;
    case FileDisposition::TruncateExisting:
        flags |= O_TRUNC;
        break;
    }
    // Each write then returns only when its data has reached the storage device.
    if (options.writeThrough)
        flags |= O_DSYNC;
    return flags;
}

// Needed beside changesContent: OpenAlways with read access alters no existing file but may create
// one, so it still has to pass the confinement check.
bool createsFile(const FileOpenOptions& options) {
    return options.disposition != FileDisposition::OpenExisting &&
           options.disposition != FileDisposition::TruncateExisting;
}

bool changesContent(const FileOpenOptions& options) {
    return options.access != FileAccess::Read || options.disposition == FileDisposition::CreateAlways ||
           options.disposition == FileDisposition::TruncateExisting;
}

// A regular file (a link followed) without write permission.
bool isReadOnlyFile(const std::string& host) {
    struct stat existing {};
    // An entry that cannot be examined counts as writable here, which leaves it to the open to
    // report the real error.
    if (PathCache::Look::entryStatus(host, existing) != 0)
        return false;
    if (S_ISLNK(existing.st_mode) && ::stat(host.c_str(), &existing) != 0)
        return false;
    // Only the owner's write bit counts: mode 0464 is read-only here although the group may write.
    return S_ISREG(existing.st_mode) && (existing.st_mode & S_IWUSR) == 0;
}

} // namespace

File::~File() {
    close();
}

// The source is left at -1, so its destructor has nothing to close.
File::File(File&& other) noexcept : handle_(std::exchange(other.handle_, -1)), access_(other.access_) {}

File& File::operator=(File&& other) noexcept {
    // Without this test a self-assignment would close the descriptor it is meant to keep.
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, -1);
        access_ = other.access_;
    }
    return *this;
}

uint32_t File::open(std::string_view path, const FileOpenOptions& options) {
    close();
    PathCache::Look look;
    MappedPath mapped;
    if (uint32_t error = mapPath(path, mapped); error != kErrorSuccess)
        return error;
    // Has to come before openFlags, which would widen the read access to O_RDWR and let the
    // truncation through.
    if (options.disposition == FileDisposition::TruncateExisting && options.access == FileAccess::Read)
        return kErrorInvalidParameter;
    if (changesContent(options) || createsFile(options)) {
        // An exclusive creation follows no link at the end: it fails on whatever has the name.
        const WriteTarget target =
            options.disposition == FileDisposition::CreateNew ? WriteTarget::Entry : WriteTarget::Contents;
        if (uint32_t error = confineWrite(*mapped.machine, path, mapped.host, target))
            return error;
    }
    if (changesContent(options) && mapped.isLocked())
        return kErrorSharingViolation;
    // A READONLY file is not written, not even by a process that the host lets write anything.
    if (changesContent(options) && isReadOnlyFile(mapped.host))
        return kErrorAccessDenied;
    int fd = openHostFile(mapped, openFlags(options), 0666);
    if (fd < 0) {
        // Reported by an exclusive creation; the shared table would give kErrorAlreadyExists
        // instead.
        if (errno == EEXIST)
            return kErrorFileExists;
        return pathErrorFromErrno(errno, mapped.host);
    }
    // POSIX lets a folder be opened for reading, so folders are refused here. Asking the
    // descriptor rather than the path describes exactly what was opened.
    struct stat status {};
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        uint32_t error = S_ISDIR(status.st_mode) ? kErrorAccessDenied : errorFromErrno(errno);
        ::close(fd);
        return error;
    }
    if (options.sequentialScan)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    // Moves once, unlike O_APPEND: a later seek can still lead writes elsewhere.
    if (options.moveToEnd && ::lseek(fd, 0, SEEK_END) < 0) {
        // Taken before ::close, which may change errno.
        uint32_t error = errorFromErrno(errno);
        ::close(fd);
        return error;
    }
    handle_ = fd;
    access_ = options.access;
    return kErrorSuccess;
}

uint32_t File::close() {
    if (handle_ < 0)
        return kErrorSuccess;
    // The handle is cleared first, so that after a failed close the destructor does not close a
    // number that may by then belong to another file.
    int fd = static_cast<int>(std::exchange(handle_, -1));
    // The descriptor is gone after close() whatever it reports; EINTR must not lead to a second close.
    if (::close(fd) != 0 && errno != EINTR)
        return errorFromErrno(errno);
    return kErrorSuccess;
}

uint32_t File::read(void* buffer, uint32_t count, uint32_t& bytesRead) {
    bytesRead = 0;
    if (handle_ < 0)
        return kErrorInvalidHandle;
    if (access_ == FileAccess::Write)
        return kErrorAccessDenied;
    char* into = static_cast<char*>(buffer);
    // One ::read may deliver less than was asked for, so the loop runs until the count is reached
    // or the file ends. With 6 bytes left and a count of 10, the first round gets 6, the second 0,
    // and the call succeeds with bytesRead at 6. After an error bytesRead still tells how much
    // arrived.
    while (bytesRead < count) {
        ssize_t got = ::read(static_cast<int>(handle_), into + bytesRead, count - bytesRead);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errorFromErrno(errno);
        if (got == 0)
            break;
        bytesRead += static_cast<uint32_t>(got);
    }
    return kErrorSuccess;
}

uint32_t File::write(const void* data, uint32_t count, uint32_t& bytesWritten) {
    bytesWritten = 0;
    if (handle_ < 0)
        return kErrorInvalidHandle;
    if (access_ == FileAccess::Read)
        return kErrorAccessDenied;
    passChange();
    const char* from = static_cast<const char*>(data);
    uint32_t allowed = count;
    // The part that is allowed is written before the code is returned: with a count of 100 and 40
    // allowed, 40 bytes reach the file and bytesWritten is 40.
    const uint32_t diskFull = chargeDiskWrite(count, allowed);
    while (bytesWritten < allowed) {
        ssize_t written = ::write(static_cast<int>(handle_), from + bytesWritten, allowed - bytesWritten);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errorFromErrno(errno);
        bytesWritten += static_cast<uint32_t>(written);
    }
    return diskFull;
}

uint32_t File::seek(int64_t distance, SeekOrigin origin, int64_t* newPositionOut) {
    if (handle_ < 0)
        return kErrorInvalidHandle;
    int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
    off_t position = ::lseek(static_cast<int>(handle_), static_cast<off_t>(distance), whence);
    // EINVAL is taken as a target before the start of the file. A target past the end is accepted
    // and does not lengthen the file by itself.
    if (position < 0)
        return errno == EINVAL ? kErrorNegativeSeek : errorFromErrno(errno);
    if (newPositionOut)
        *newPositionOut = position;
    return kErrorSuccess;
}

uint32_t File::getPosition(int64_t& positionOut) const {
    if (handle_ < 0)
        return kErrorInvalidHandle;
    // A move by 0 from the current place reads the position without changing it.
    off_t position = ::lseek(static_cast<int>(handle_), 0, SEEK_CUR);
    if (position < 0)
        return errorFromErrno(errno);
    positionOut = position;
    return kErrorSuccess;
}

uint32_t File::getSize(int64_t& sizeOut) const {
    if (handle_ < 0)
        return kErrorInvalidHandle;
    struct stat status {};
    if (::fstat(static_cast<int>(handle_), &status) != 0)
        return errorFromErrno(errno);
    sizeOut = status.st_size;
    return kErrorSuccess;
}

uint32_t File::flush() {
    if (handle_ < 0)
        return kErrorInvalidHandle;
    if (access_ == FileAccess::Read)
        return kErrorAccessDenied;
    // EINVAL means that the descriptor is of a kind that cannot be synchronised, which counts as
    // done.
    if (::fdatasync(static_cast<int>(handle_)) != 0 && errno != EINVAL)
        return errorFromErrno(errno);
    return kErrorSuccess;
}

uint32_t File::truncate() {
    if (handle_ < 0)
        return kErrorInvalidHandle;
    if (access_ == FileAccess::Read)
        return kErrorAccessDenied;
    // The current position becomes the size: at position 10 a file of 4 bytes grows to 10, filled
    // with zeros, and a longer one is cut.
    off_t position = ::lseek(static_cast<int>(handle_), 0, SEEK_CUR);
    if (position < 0 || ::ftruncate(static_cast<int>(handle_), position) != 0)
        return errorFromErrno(errno);
    return kErrorSuccess;
}

} // namespace Platform
