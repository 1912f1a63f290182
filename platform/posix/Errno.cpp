#include "platform/posix/Errno.h"

#include "platform/ErrorCodes.h"
#include "platform/posix/HostPath.h"

#include <cerrno>
#include <sys/stat.h>

namespace Platform {

uint32_t errorFromErrno(int error) {
    switch (error) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENOMEM:
    case EAGAIN:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case ETXTBSY:
        return ERROR_SHARING_VIOLATION;
    case EBUSY:
        return ERROR_BUSY;
    case ELOOP:
        return ERROR_CANT_RESOLVE_FILENAME;
    case EIO:
        return ERROR_IO_DEVICE;
    case ENOEXEC:
        return ERROR_BAD_EXE_FORMAT;
    case ESPIPE:
        return ERROR_SEEK_ON_DEVICE;
    case EFBIG:
        return ERROR_FILE_TOO_LARGE;
    case EPIPE:
        return ERROR_BROKEN_PIPE;
    case ENOSYS:
        return ERROR_CALL_NOT_IMPLEMENTED;
    case EOPNOTSUPP:
        return ERROR_NOT_SUPPORTED;
    case ENXIO:
    case ENODEV:
        return ERROR_NOT_READY;
    case ETIMEDOUT:
        return ERROR_TIMEOUT;
    case ESRCH:
        return ERROR_INVALID_PARAMETER;
    case ECANCELED:
        return ERROR_CANCELLED;
    default:
        return ERROR_GEN_FAILURE;
    }
}

uint32_t pathErrorFromErrno(int error, const std::string& hostPath) {
    if (error != ENOENT)
        return errorFromErrno(error);
    struct stat parent {};
    std::string directory = hostParentDirectory(hostPath);
    if (::stat(directory.c_str(), &parent) == 0 && S_ISDIR(parent.st_mode))
        return ERROR_FILE_NOT_FOUND;
    return ERROR_PATH_NOT_FOUND;
}

} // namespace Platform
