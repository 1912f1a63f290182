/*
 * Turns errno values into the layer's error codes through one table, and for path calls splits
 * ENOENT by whether the parent folder exists. The value comes in as an argument, so a caller has
 * to take errno before a further call, such as a close, overwrites it.
 */
#include "platform/posix/Errno.h"

#include "platform/ErrorCodes.h"
#include "platform/posix/HostPath.h"
#include "platform/posix/PathCache.h"

#include <cerrno>
#include <sys/stat.h>

namespace Platform {

uint32_t errorFromErrno(int error) {
    switch (error) {
    case 0:
        return kErrorSuccess;
    case ENOENT:
        return kErrorFileNotFound;
    case ENOTDIR:
        return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
        return kErrorAccessDenied;
    case EEXIST:
        return kErrorAlreadyExists;
    // A folder removal may also report EEXIST for a folder with entries; the removal code
    // translates that itself before it comes here.
    case ENOTEMPTY:
        return kErrorDirNotEmpty;
    case EBADF:
        return kErrorInvalidHandle;
    case ENOMEM:
    // On Linux EWOULDBLOCK is the same value, so a caller for whom it means a held lock has to
    // test for it first.
    case EAGAIN:
        return kErrorNotEnoughMemory;
    case EMFILE:
    case ENFILE:
        return kErrorTooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
        return kErrorDiskFull;
    case EROFS:
        return kErrorWriteProtect;
    case ENAMETOOLONG:
        return kErrorFileNameExcedRange;
    case EINVAL:
        return kErrorInvalidParameter;
    case EXDEV:
        return kErrorNotSameDevice;
    case ETXTBSY:
        return kErrorSharingViolation;
    case EBUSY:
        return kErrorBusy;
    case ELOOP:
        return kErrorCantResolveFileName;
    case EIO:
        return kErrorIoDevice;
    case ENOEXEC:
        return kErrorBadExeFormat;
    case ESPIPE:
        return kErrorSeekOnDevice;
    case EFBIG:
        return kErrorFileTooLarge;
    case EPIPE:
        return kErrorBrokenPipe;
    case ENOSYS:
        return kErrorCallNotImplemented;
    case EOPNOTSUPP:
        return kErrorNotSupported;
    case ENXIO:
    case ENODEV:
        return kErrorNotReady;
    case ETIMEDOUT:
        return kErrorTimeout;
    case ESRCH:
        return kErrorInvalidParameter;
    case ECANCELED:
        return kErrorCancelled;
    default:
        return kErrorGenFailure;
    }
}

uint32_t pathErrorFromErrno(int error, const std::string& hostPath) {
    if (error != ENOENT)
        return errorFromErrno(error);
    // With /a/b present, a missing /a/b/c is a missing file; without /a/b it is a missing path.
    if (PathCache::Look::isExistingFolder(hostParentDirectory(hostPath)))
        return kErrorFileNotFound;
    return kErrorPathNotFound;
}

} // namespace Platform
