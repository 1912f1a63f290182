// Files and folders through the Win32 file calls on "\\?\" paths, so that long paths work everywhere.
#include "platform/Files.h"

#include "platform/ErrorCodes.h"
#include "platform/FileNameCase.h"
#include "platform/Paths.h"
#include "platform/win32/Text.h"

#include <windows.h>

#include <algorithm>

namespace Platform {

using Win32::extendedPath;
using Win32::narrow;

namespace {

uint64_t combine(DWORD high, DWORD low) {
    return (static_cast<uint64_t>(high) << 32) | low;
}

uint64_t fileTime(const FILETIME& time) {
    return combine(time.dwHighDateTime, time.dwLowDateTime);
}

FileInfo infoOf(const WIN32_FILE_ATTRIBUTE_DATA& data) {
    FileInfo info;
    info.attributes = data.dwFileAttributes;
    info.size = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? 0 : combine(data.nFileSizeHigh, data.nFileSizeLow);
    info.creationTime = fileTime(data.ftCreationTime);
    info.lastAccessTime = fileTime(data.ftLastAccessTime);
    info.lastWriteTime = fileTime(data.ftLastWriteTime);
    return info;
}

// True for "C:\", "\\server\share\" and their extended forms: the roots that are never removed or renamed.
bool isRoot(const std::wstring& extended) {
    std::wstring plain = Win32::withoutExtendedPrefix(extended);
    while (plain.size() > 3 && plain.back() == L'\\')
        plain.pop_back();
    if (plain.size() <= 3 && plain.size() >= 2 && plain[1] == L':')
        return true;
    if (plain.starts_with(L"\\\\")) {
        const size_t server = plain.find(L'\\', 2);
        return server == std::wstring::npos || plain.find(L'\\', server + 1) == std::wstring::npos;
    }
    return false;
}

uint32_t lastError() {
    return ::GetLastError();
}

uint32_t removeTree(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return lastError();
    if (attributes & FILE_ATTRIBUTE_READONLY)
        ::SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return ::DeleteFileW(path.c_str()) ? kErrorSuccess : lastError();
    uint32_t first = kErrorSuccess;
    // A link to a folder (a junction or a symbolic link) is removed as a link, never entered.
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        WIN32_FIND_DATAW found;
        HANDLE search = ::FindFirstFileExW((path + L"\\*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                           nullptr, 0);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = found.cFileName;
                if (name == L"." || name == L"..")
                    continue;
                if (uint32_t error = removeTree(path + L"\\" + name); error && !first)
                    first = error;
            } while (::FindNextFileW(search, &found));
            ::FindClose(search);
        }
    }
    if (!::RemoveDirectoryW(path.c_str()) && !first)
        first = lastError();
    return first;
}

} // namespace

uint32_t getFileInfo(std::string_view path, FileInfo& infoOut) {
    std::wstring wide;
    if (uint32_t error = extendedPath(path, wide))
        return error;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data))
        return lastError();
    infoOut = infoOf(data);
    return kErrorSuccess;
}

uint32_t getFileAttributes(std::string_view path) {
    FileInfo info;
    return getFileInfo(path, info) == kErrorSuccess ? info.attributes : kInvalidFileAttributes;
}

uint32_t setFileReadOnly(std::string_view path, bool readOnly) {
    std::wstring wide;
    if (uint32_t error = extendedPath(path, wide))
        return error;
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return lastError();
    const DWORD changed = readOnly ? (attributes | FILE_ATTRIBUTE_READONLY) : (attributes & ~FILE_ATTRIBUTE_READONLY);
    return ::SetFileAttributesW(wide.c_str(), changed) ? kErrorSuccess : lastError();
}

bool fileExists(std::string_view path) {
    return getFileAttributes(path) != kInvalidFileAttributes;
}

bool isDirectory(std::string_view path) {
    const uint32_t attributes = getFileAttributes(path);
    return attributes != kInvalidFileAttributes && (attributes & kFileAttributeDirectory);
}

uint32_t createDirectory(std::string_view path) {
    std::wstring wide;
    if (uint32_t error = extendedPath(path, wide))
        return error;
    return ::CreateDirectoryW(wide.c_str(), nullptr) ? kErrorSuccess : lastError();
}

uint32_t removeDirectory(std::string_view path) {
    std::wstring wide;
    if (uint32_t error = extendedPath(path, wide))
        return error;
    if (isRoot(wide))
        return kErrorAccessDenied;
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return kErrorDirectory;
    return ::RemoveDirectoryW(wide.c_str()) ? kErrorSuccess : lastError();
}

uint32_t deleteFile(std::string_view path) {
    std::wstring wide;
    if (uint32_t error = extendedPath(path, wide))
        return error;
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // A link to a folder is deleted as a link; a folder itself is not a file.
        if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return kErrorAccessDenied;
        return ::RemoveDirectoryW(wide.c_str()) ? kErrorSuccess : lastError();
    }
    return ::DeleteFileW(wide.c_str()) ? kErrorSuccess : lastError();
}

uint32_t deleteFileOnRestart(std::string_view path) {
    std::wstring wide;
    if (uint32_t error = extendedPath(path, wide))
        return error;
    return ::MoveFileExW(wide.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) ? kErrorSuccess : lastError();
}

uint32_t renameFile(std::string_view from, std::string_view to) {
    std::wstring source, target;
    if (uint32_t error = extendedPath(from, source))
        return error;
    if (uint32_t error = extendedPath(to, target))
        return error;
    if (isRoot(source) || isRoot(target))
        return kErrorAccessDenied;
    // Without MOVEFILE_REPLACE_EXISTING an existing target is never replaced (183); a file moved to another
    // volume is copied and the source deleted, a folder there gives 17.
    return ::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_COPY_ALLOWED) ? kErrorSuccess : lastError();
}

uint32_t replaceFile(std::string_view from, std::string_view to) {
    std::wstring source, target;
    if (uint32_t error = extendedPath(from, source))
        return error;
    if (uint32_t error = extendedPath(to, target))
        return error;
    if (isRoot(source) || isRoot(target))
        return kErrorAccessDenied;
    for (const std::wstring* path : {&source, &target}) {
        const DWORD attributes = ::GetFileAttributesW(path->c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return kErrorAccessDenied;
    }
    return ::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? kErrorSuccess
               : lastError();
}

uint32_t copyFile(std::string_view from, std::string_view to, bool failIfExists) {
    std::wstring source, target;
    if (uint32_t error = extendedPath(from, source))
        return error;
    if (uint32_t error = extendedPath(to, target))
        return error;
    for (const std::wstring* path : {&source, &target}) {
        const DWORD attributes = ::GetFileAttributesW(path->c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return kErrorAccessDenied;
    }
    if (failIfExists && ::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES)
        return kErrorFileExists;
    // Copied beside the target and moved into place, so that a failed copy leaves the target as it was.
    const std::wstring partial = target + L".partial";
    if (!::CopyFileW(source.c_str(), partial.c_str(), FALSE)) {
        const uint32_t error = lastError();
        ::DeleteFileW(partial.c_str());
        return error;
    }
    const DWORD flags = failIfExists ? 0 : MOVEFILE_REPLACE_EXISTING;
    if (!::MoveFileExW(partial.c_str(), target.c_str(), flags)) {
        const uint32_t error = lastError();
        ::DeleteFileW(partial.c_str());
        return error == kErrorAlreadyExists ? kErrorFileExists : error;
    }
    return kErrorSuccess;
}

uint32_t listDirectory(std::string_view directory, std::string_view pattern, std::vector<DirectoryEntry>& entriesOut) {
    std::wstring wide;
    if (uint32_t error = extendedPath(directory, wide))
        return error;
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const uint32_t error = lastError();
        return error == kErrorFileNotFound ? kErrorPathNotFound : error;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return kErrorDirectory;
    std::vector<DirectoryEntry> entries;
    if (wide.back() != L'\\')
        wide += L'\\';
    WIN32_FIND_DATAW found;
    HANDLE search =
        ::FindFirstFileExW((wide + L"*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        const uint32_t error = lastError();
        if (error != kErrorFileNotFound && error != kErrorNoMoreFiles)
            return error;
    } else {
        do {
            const std::string name = narrow(found.cFileName);
            if (name == "." || name == ".." || !matchesFileNamePattern(name, pattern))
                continue;
            DirectoryEntry entry;
            entry.name = name;
            entry.info.attributes = found.dwFileAttributes;
            entry.info.size = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                                  ? 0
                                  : combine(found.nFileSizeHigh, found.nFileSizeLow);
            entry.info.creationTime = fileTime(found.ftCreationTime);
            entry.info.lastAccessTime = fileTime(found.ftLastAccessTime);
            entry.info.lastWriteTime = fileTime(found.ftLastWriteTime);
            entries.push_back(std::move(entry));
        } while (::FindNextFileW(search, &found));
        const uint32_t error = lastError();
        ::FindClose(search);
        if (error != kErrorNoMoreFiles)
            return error;
    }
    std::sort(entries.begin(), entries.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) {
        return foldFileName(a.name) < foldFileName(b.name);
    });
    entriesOut = std::move(entries);
    return kErrorSuccess;
}

uint32_t removeDirectoryTree(std::string_view path) {
    std::wstring wide;
    if (uint32_t error = extendedPath(path, wide))
        return error;
    if (isRoot(wide))
        return kErrorAccessDenied;
    while (wide.size() > 4 && wide.back() == L'\\')
        wide.pop_back();
    return removeTree(wide);
}

uint32_t getDiskFreeSpace(std::string_view path, DiskSpace& spaceOut) {
    std::wstring wide;
    if (uint32_t error = extendedPath(path, wide))
        return error;
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return lastError();
    // The call wants a folder: a file is asked through the folder that holds it.
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        wide.erase(wide.find_last_of(L'\\') + 1);
    else if (wide.back() != L'\\')
        wide += L'\\';
    ULARGE_INTEGER available, total, free;
    if (!::GetDiskFreeSpaceExW(wide.c_str(), &available, &total, &free))
        return lastError();
    spaceOut.freeBytesAvailable = available.QuadPart;
    spaceOut.totalBytes = total.QuadPart;
    spaceOut.totalFreeBytes = free.QuadPart;
    return kErrorSuccess;
}

uint32_t getTempDirectory(std::string& pathOut) {
    wchar_t buffer[MAX_PATH + 2];
    const DWORD length = ::GetTempPathW(MAX_PATH + 2, buffer);
    if (length == 0 || length > MAX_PATH + 1)
        return length == 0 ? lastError() : kErrorFileNameExcedRange;
    std::string path = narrow(std::wstring_view(buffer, length));
    if (path.empty() || path.back() != '\\')
        path += '\\';
    if (!isDirectory(path)) {
        std::wstring wide;
        if (uint32_t error = extendedPath(path, wide))
            return error;
        if (!::CreateDirectoryW(wide.c_str(), nullptr) && lastError() != kErrorAlreadyExists)
            return lastError();
    }
    pathOut = std::move(path);
    return kErrorSuccess;
}

uint32_t getCurrentDirectory(std::string& pathOut) {
    const DWORD length = ::GetCurrentDirectoryW(0, nullptr);
    if (length == 0)
        return lastError();
    std::wstring buffer(length, L'\0');
    const DWORD written = ::GetCurrentDirectoryW(length, buffer.data());
    if (written == 0 || written >= length)
        return written == 0 ? lastError() : kErrorInsufficientBuffer;
    buffer.resize(written);
    pathOut = narrow(Win32::withoutExtendedPrefix(buffer));
    return kErrorSuccess;
}

uint32_t setCurrentDirectory(std::string_view path) {
    std::string full;
    if (uint32_t error = Win32::fullPath(path, full))
        return error;
    if (!isDirectory(full))
        return fileExists(full) ? kErrorDirectory : kErrorPathNotFound;
    return ::SetCurrentDirectoryW(Win32::widen(full).c_str()) ? kErrorSuccess : lastError();
}

} // namespace Platform
