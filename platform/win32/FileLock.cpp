// The lock is an exclusive byte-range lock (LockFileEx) far beyond the end of the file, on a handle opened
// for reading that shares everything: other processes still read, run and delete the file, and a second
// lock on it, from any handle, fails at once. The system drops the lock when the process ends in any way.
#include "platform/FileLock.h"

#include "platform/ErrorCodes.h"
#include "platform/win32/Text.h"

#include <windows.h>

namespace Platform {

namespace {

OVERLAPPED lockedRange() {
    OVERLAPPED range{};
    range.OffsetHigh = 0x7FFFFFFF; // no file reaches this far, so no read meets the lock
    return range;
}

} // namespace

uint32_t FileLock::acquire(std::string_view path, std::unique_ptr<FileLock>& lockOut) {
    std::wstring wide;
    if (uint32_t error = Win32::extendedPath(path, wide))
        return error;
    HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return ::GetLastError();
    OVERLAPPED range = lockedRange();
    if (!::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &range)) {
        const uint32_t error = ::GetLastError();
        ::CloseHandle(handle);
        return error == kErrorSharingViolation || error == kErrorLockViolation ? kErrorLockViolation : error;
    }
    lockOut.reset(new FileLock(reinterpret_cast<intptr_t>(handle)));
    return kErrorSuccess;
}

FileLock::~FileLock() {
    HANDLE handle = reinterpret_cast<HANDLE>(handle_);
    OVERLAPPED range = lockedRange();
    ::UnlockFileEx(handle, 0, 1, 0, &range);
    ::CloseHandle(handle);
}

} // namespace Platform
