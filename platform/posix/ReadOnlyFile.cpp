/*
 * Owns one read-only POSIX descriptor and the size the file had at opening, and reports failures
 * as Windows error codes. A handle of -1 means closed; closing and moving both put it back to -1,
 * so a descriptor is closed only once. Reads carry their own offset and leave no file position
 * behind.
 */
#include "platform/ReadOnlyFile.h"

#include "platform/ErrorCodes.h"
#include "platform/posix/Errno.h"
#include "platform/posix/FileSupport.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Platform {

ReadOnlyFile::~ReadOnlyFile() {
    close();
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), size_(std::exchange(other.size_, 0)) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, -1);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

uint32_t ReadOnlyFile::open(std::string_view path) {
    close();
    MappedPath mapped;
    if (uint32_t error = mapPath(path, mapped); error != kErrorSuccess)
        return error;
    const int fd = openHostFile(mapped, O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
        return pathErrorFromErrno(errno, mapped.host);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        // `status` starts zeroed, so a failed fstat is not taken for a directory. The code is
        // worked out before ::close, which may change errno.
        const uint32_t error = S_ISDIR(status.st_mode) ? kErrorAccessDenied : errorFromErrno(errno);
        ::close(fd);
        return error;
    }
    handle_ = fd;
    size_ = int64_t(status.st_size);
    return kErrorSuccess;
}

void ReadOnlyFile::close() {
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));
    handle_ = -1;
    size_ = 0;
}

uint32_t ReadOnlyFile::readAt(int64_t offset, void* buffer, uint32_t count, uint32_t& bytesRead) const {
    bytesRead = 0;
    if (handle_ < 0)
        return kErrorInvalidHandle;
    if (offset < 0)
        return kErrorNegativeSeek;
    char* into = static_cast<char*>(buffer);
    // pread may give less than asked, so it is repeated until `count` or the end of the file. With
    // 100 bytes in the file, offset 90 and count 20, it gives 10, then 0: success with `bytesRead`
    // 10.
    while (bytesRead < count) {
        const ssize_t got = ::pread(static_cast<int>(handle_), into + bytesRead, count - bytesRead,
                                    off_t(offset + bytesRead));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errorFromErrno(errno);
        if (got == 0)
            break;
        bytesRead += uint32_t(got);
    }
    return kErrorSuccess;
}

} // namespace Platform
