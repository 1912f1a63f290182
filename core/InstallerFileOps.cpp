// UTF-8 forms of the run time's file functions (InstallerFileUtils.h).
#include "core/InstallerFileUtils.h"

#include <cerrno>

#include "core/SystemUtilsFiles.h"
#include "platform/CommandPipe.h"
#include "platform/ErrorCodes.h"
#include "platform/Files.h"

namespace InstallerFileUtils {

namespace {

// The run time reports its failures in errno.
int errnoFor(uint32_t code) {
    switch (code) {
    case Platform::kErrorFileNotFound:
    case Platform::kErrorPathNotFound:
        return ENOENT;
    case Platform::kErrorAccessDenied:
    case Platform::kErrorSharingViolation:
    case Platform::kErrorLockViolation:
        return EACCES;
    case Platform::kErrorFileExists:
    case Platform::kErrorAlreadyExists:
        return EEXIST;
    case Platform::kErrorDirNotEmpty:
        return ENOTEMPTY;
    case Platform::kErrorDirectory:
        return ENOTDIR;
    case Platform::kErrorNotSameDevice:
        return EXDEV;
    default:
        return EINVAL;
    }
}

int runtimeResult(uint32_t code) {
    if (code == Platform::kErrorSuccess)
        return 0;
    errno = errnoFor(code);
    return -1;
}

} // namespace

int removeFile(const char* path) {
    if (!path) {
        errno = EINVAL;
        return -1;
    }
    return runtimeResult(Platform::deleteFile(path));
}

int unlinkFile(const char* path) {
    return removeFile(path);
}

int renameFile(const char* from, const char* to) {
    if (!from || !to) {
        errno = EINVAL;
        return -1;
    }
    return runtimeResult(Platform::renameFile(from, to));
}

int removeDirectory(const char* path) {
    if (!path) {
        errno = EINVAL;
        return -1;
    }
    return runtimeResult(Platform::removeDirectory(path));
}

std::FILE* openFile(const char* path, const char* mode) {
    return KUtils::fopenUtf8(path, mode);
}

std::FILE* openPipe(const char* command, const char* mode) {
    if (!command || !mode) {
        errno = EINVAL;
        return nullptr;
    }
    return Platform::openCommandPipe(command, mode);
}

int closePipe(std::FILE* pipe) {
    return pipe ? Platform::closeCommandPipe(pipe) : -1;
}

} // namespace InstallerFileUtils
