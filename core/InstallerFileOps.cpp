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
    case Platform::ERROR_FILE_NOT_FOUND:
    case Platform::ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case Platform::ERROR_ACCESS_DENIED:
    case Platform::ERROR_SHARING_VIOLATION:
    case Platform::ERROR_LOCK_VIOLATION:
        return EACCES;
    case Platform::ERROR_FILE_EXISTS:
    case Platform::ERROR_ALREADY_EXISTS:
        return EEXIST;
    case Platform::ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case Platform::ERROR_DIRECTORY:
        return ENOTDIR;
    case Platform::ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    default:
        return EINVAL;
    }
}

int runtimeResult(uint32_t code) {
    if (code == Platform::ERROR_SUCCESS)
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
