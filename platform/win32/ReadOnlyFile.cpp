// A file read at positions through a Win32 handle: each read carries its offset in an OVERLAPPED, so that
// no shared file position is used and several threads may read at once.
#include "platform/ReadOnlyFile.h"

#include "platform/ErrorCodes.h"
#include "platform/win32/Text.h"

#include <windows.h>

#include <utility>

namespace Platform {

namespace {

HANDLE handleOf(intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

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
    std::wstring wide;
    if (uint32_t error = Win32::extendedPath(path, wide))
        return error;
    HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const uint32_t error = ::GetLastError();
        const DWORD attributes = ::GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return kErrorAccessDenied;
        return error;
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(handle, &size)) {
        const uint32_t error = ::GetLastError();
        ::CloseHandle(handle);
        return error;
    }
    handle_ = reinterpret_cast<intptr_t>(handle);
    size_ = int64_t(size.QuadPart);
    return kErrorSuccess;
}

void ReadOnlyFile::close() {
    if (handle_ >= 0 && handle_ != reinterpret_cast<intptr_t>(INVALID_HANDLE_VALUE))
        ::CloseHandle(handleOf(handle_));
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
    while (bytesRead < count) {
        const uint64_t at = uint64_t(offset) + bytesRead;
        OVERLAPPED where{};
        where.Offset = DWORD(at & 0xffffffffu);
        where.OffsetHigh = DWORD(at >> 32);
        DWORD got = 0;
        if (!::ReadFile(handleOf(handle_), into + bytesRead, count - bytesRead, &got, &where)) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_HANDLE_EOF)
                break;
            return error;
        }
        if (got == 0)
            break;
        bytesRead += got;
    }
    return kErrorSuccess;
}

} // namespace Platform
