// Open files as Win32 handles. Readers share reading, writing and deletion with everyone; a writer shares
// reading and deletion only, so that a second writer meets the sharing violation Windows gives.
#include "platform/File.h"

#include "platform/ErrorCodes.h"
#include "platform/win32/Text.h"

#include <windows.h>

#include <utility>

namespace Platform {

namespace {

HANDLE handleOf(intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

DWORD dispositionOf(FileDisposition disposition) {
    switch (disposition) {
    case FileDisposition::OpenExisting:
        return OPEN_EXISTING;
    case FileDisposition::OpenAlways:
        return OPEN_ALWAYS;
    case FileDisposition::CreateAlways:
        return CREATE_ALWAYS;
    case FileDisposition::CreateNew:
        return CREATE_NEW;
    case FileDisposition::TruncateExisting:
        return TRUNCATE_EXISTING;
    }
    return OPEN_EXISTING;
}

} // namespace

File::~File() {
    close();
}

File::File(File&& other) noexcept : handle_(std::exchange(other.handle_, -1)), access_(other.access_) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, -1);
        access_ = other.access_;
    }
    return *this;
}

uint32_t File::open(std::string_view path, const FileOpenOptions& options) {
    close();
    if (options.disposition == FileDisposition::TruncateExisting && options.access == FileAccess::Read)
        return kErrorInvalidParameter;
    std::wstring wide;
    if (uint32_t error = Win32::extendedPath(path, wide))
        return error;
    const DWORD access = options.access == FileAccess::Read    ? GENERIC_READ
                         : options.access == FileAccess::Write ? GENERIC_WRITE
                                                               : GENERIC_READ | GENERIC_WRITE;
    const DWORD share = options.access == FileAccess::Read ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
                                                           : FILE_SHARE_READ | FILE_SHARE_DELETE;
    DWORD flags = FILE_ATTRIBUTE_NORMAL;
    if (options.sequentialScan)
        flags |= FILE_FLAG_SEQUENTIAL_SCAN;
    if (options.writeThrough)
        flags |= FILE_FLAG_WRITE_THROUGH;
    HANDLE handle = ::CreateFileW(wide.c_str(), access, share, nullptr, dispositionOf(options.disposition), flags,
                                  nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const uint32_t error = ::GetLastError();
        // A folder cannot be opened as a file.
        const DWORD attributes = ::GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return kErrorAccessDenied;
        return error;
    }
    if (options.moveToEnd) {
        LARGE_INTEGER zero{};
        if (!::SetFilePointerEx(handle, zero, nullptr, FILE_END)) {
            const uint32_t error = ::GetLastError();
            ::CloseHandle(handle);
            return error;
        }
    }
    handle_ = reinterpret_cast<intptr_t>(handle);
    access_ = options.access;
    return kErrorSuccess;
}

uint32_t File::close() {
    if (handle_ < 0)
        return kErrorSuccess;
    HANDLE handle = handleOf(std::exchange(handle_, -1));
    return ::CloseHandle(handle) ? kErrorSuccess : ::GetLastError();
}

uint32_t File::read(void* buffer, uint32_t count, uint32_t& bytesRead) {
    bytesRead = 0;
    if (handle_ < 0)
        return kErrorInvalidHandle;
    auto* bytes = static_cast<char*>(buffer);
    while (bytesRead < count) {
        DWORD got = 0;
        if (!::ReadFile(handleOf(handle_), bytes + bytesRead, count - bytesRead, &got, nullptr)) {
            const uint32_t error = ::GetLastError();
            return error == kErrorHandleEof || error == kErrorBrokenPipe ? kErrorSuccess : error;
        }
        if (got == 0)
            break;
        bytesRead += got;
    }
    return kErrorSuccess;
}

uint32_t File::write(const void* data, uint32_t count, uint32_t& bytesWritten) {
    bytesWritten = 0;
    if (handle_ < 0)
        return kErrorInvalidHandle;
    if (access_ == FileAccess::Read)
        return kErrorAccessDenied;
    const auto* bytes = static_cast<const char*>(data);
    while (bytesWritten < count) {
        DWORD put = 0;
        if (!::WriteFile(handleOf(handle_), bytes + bytesWritten, count - bytesWritten, &put, nullptr))
            return ::GetLastError();
        if (put == 0)
            return kErrorDiskFull;
        bytesWritten += put;
    }
    return kErrorSuccess;
}

uint32_t File::seek(int64_t distance, SeekOrigin origin, int64_t* newPositionOut) {
    if (handle_ < 0)
        return kErrorInvalidHandle;
    LARGE_INTEGER move;
    move.QuadPart = distance;
    LARGE_INTEGER position;
    const DWORD method = origin == SeekOrigin::Begin ? FILE_BEGIN : origin == SeekOrigin::Current ? FILE_CURRENT : FILE_END;
    if (!::SetFilePointerEx(handleOf(handle_), move, &position, method))
        return ::GetLastError();
    if (newPositionOut)
        *newPositionOut = position.QuadPart;
    return kErrorSuccess;
}

uint32_t File::getPosition(int64_t& positionOut) const {
    if (handle_ < 0)
        return kErrorInvalidHandle;
    LARGE_INTEGER zero{}, position;
    if (!::SetFilePointerEx(handleOf(handle_), zero, &position, FILE_CURRENT))
        return ::GetLastError();
    positionOut = position.QuadPart;
    return kErrorSuccess;
}

uint32_t File::getSize(int64_t& sizeOut) const {
    if (handle_ < 0)
        return kErrorInvalidHandle;
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(handleOf(handle_), &size))
        return ::GetLastError();
    sizeOut = size.QuadPart;
    return kErrorSuccess;
}

uint32_t File::flush() {
    if (handle_ < 0)
        return kErrorInvalidHandle;
    return ::FlushFileBuffers(handleOf(handle_)) ? kErrorSuccess : ::GetLastError();
}

uint32_t File::truncate() {
    if (handle_ < 0)
        return kErrorInvalidHandle;
    return ::SetEndOfFile(handleOf(handle_)) ? kErrorSuccess : ::GetLastError();
}

} // namespace Platform
