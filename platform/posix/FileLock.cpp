#include "platform/FileLock.h"

#include "platform/ErrorCodes.h"
#include "platform/posix/Confinement.h"
#include "platform/posix/Errno.h"
#include "platform/posix/FileSupport.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Platform {

uint32_t FileLock::acquire(std::string_view path, std::unique_ptr<FileLock>& lockOut) {
    lockOut.reset();
    MappedPath mapped;
    if (uint32_t error = mapPathForWriting(path, WriteTarget::Contents, mapped))
        return error;
    // A descriptor of its own: flock locks belong to the open file, so two objects of one process exclude
    // each other as two processes do, and a child started later does not inherit the lock. Read-only, so
    // that a locked program file can still be run.
    const int fd = openHostFile(mapped, O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return pathErrorFromErrno(errno, mapped.host);
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int failure = errno;
        ::close(fd);
        return failure == EWOULDBLOCK ? kErrorLockViolation : errorFromErrno(failure);
    }
    lockOut.reset(new FileLock(fd));
    return kErrorSuccess;
}

FileLock::~FileLock() {
    ::close(static_cast<int>(handle_));
}

} // namespace Platform
