/*
 * Opens a C stream for a Windows path and mode string. The mode becomes open flags, the path is
 * mapped to a host path, and a write must pass the confinement and lock checks before the open,
 * because O_TRUNC changes the file as soon as it is opened. Binary streams come from fdopen. Text
 * streams come from fopencookie, whose callbacks share one heap-allocated TextStream and translate
 * line ends between stdio and the descriptor. Failures return nullptr with errno set.
 */
#include "platform/CFile.h"

#include "platform/ErrorCodes.h"
#include "platform/posix/Confinement.h"
#include "platform/posix/FileSupport.h"
#include "platform/posix/WriteAll.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

struct ParsedMode {
    int flags = 0;
    bool writes = false;
    bool text = true;
    std::string hostMode; // for fdopen: "r", "w", "a" and "+"
};

// The first letter picks the access, '+' widens it to reading and writing, and letters not handled
// here are ignored. "w+b" gives O_RDWR | O_CREAT | O_TRUNC with writes true, text false and
// hostMode "w+". An empty mode or another first letter gives false.
bool parseMode(std::string_view mode, ParsedMode& parsed) {
    if (mode.empty())
        return false;
    const bool plus = mode.find('+', 1) != std::string_view::npos;
    const int writeAccess = plus ? O_RDWR : O_WRONLY;
    switch (mode[0]) {
    case 'r':
        parsed.flags = plus ? O_RDWR : O_RDONLY;
        parsed.writes = plus;
        break;
    case 'w':
        parsed.flags = writeAccess | O_CREAT | O_TRUNC;
        parsed.writes = true;
        break;
    case 'a':
        parsed.flags = writeAccess | O_CREAT | O_APPEND;
        parsed.writes = true;
        break;
    default:
        return false;
    }
    parsed.hostMode = std::string(1, mode[0]) + (plus ? "+" : "");
    // What follows a ',' ("ccs=...") names an encoding; the letters before it are flags.
    std::string_view letters = mode.substr(
        1, mode.find(',') == std::string_view::npos ? std::string_view::npos : mode.find(',') - 1);
    for (char letter : letters) {
        if (letter == 'b')
            parsed.text = false;
        else if (letter == 'x')
            parsed.flags |= O_EXCL;
    }
    parsed.flags |= O_CLOEXEC;
    return true;
}

// A text-mode stream over a descriptor: CR LF becomes LF on reading, LF becomes CR LF on writing.
struct TextStream {
    int fd = -1;
    int pendingByte = -1; // read ahead to see whether a CR ended a line
};

ssize_t readSome(int fd, char* buffer, size_t size) {
    for (;;) {
        ssize_t got = ::read(fd, buffer, size);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

// A CR is dropped only where an LF takes its place, so at least one byte is kept whenever one was
// read, and 0 for a non-empty buffer means the end of the file. The bytes "a\r\nb" come back as
// the three bytes "a\nb".
ssize_t textRead(void* cookie, char* buffer, size_t size) {
    auto* stream = static_cast<TextStream*>(cookie);
    if (size == 0)
        return 0;
    size_t filled = 0;
    if (stream->pendingByte >= 0) {
        buffer[filled++] = static_cast<char>(stream->pendingByte);
        stream->pendingByte = -1;
    }
    if (filled < size) {
        ssize_t got = readSome(stream->fd, buffer + filled, size - filled);
        if (got < 0)
            return filled > 0 ? static_cast<ssize_t>(filled) : -1;
        filled += static_cast<size_t>(got);
    }
    // Translation happens in place: kept never passes i, so no byte is overwritten before it has
    // been looked at.
    size_t kept = 0;
    for (size_t i = 0; i < filled; ++i) {
        if (buffer[i] != '\r') {
            buffer[kept++] = buffer[i];
            continue;
        }
        if (i + 1 < filled) {
            if (buffer[i + 1] != '\n')
                buffer[kept++] = '\r';
            continue; // the LF that follows is kept on its own
        }
        // A CR at the end of what was read: the next byte decides.
        char next = 0;
        ssize_t got = readSome(stream->fd, &next, 1);
        if (got == 1 && next == '\n') {
            buffer[kept++] = '\n';
        } else {
            buffer[kept++] = '\r';
            if (got == 1)
                stream->pendingByte = static_cast<unsigned char>(next);
        }
    }
    return static_cast<ssize_t>(kept);
}


// Success returns the caller's count, not the longer translated one, because stdio measures
// progress in the bytes it handed over: "a\n" puts three bytes in the file and returns 2.
ssize_t textWrite(void* cookie, const char* data, size_t size) {
    auto* stream = static_cast<TextStream*>(cookie);
    std::string translated;
    translated.reserve(size + size / 16 + 2);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            translated += '\r';
        translated += data[i];
    }
    return writeAll(stream->fd, translated) == kErrorSuccess ? static_cast<ssize_t>(size) : -1;
}

int textSeek(void* cookie, off64_t* position, int whence) {
    auto* stream = static_cast<TextStream*>(cookie);
    off64_t distance = *position;
    // The byte read ahead is still the stream's to give.
    if (whence == SEEK_CUR && stream->pendingByte >= 0)
        distance -= 1;
    // With the descriptor at 101 after one byte read ahead, SEEK_CUR with 0 seeks by -1 and
    // reports 100. The pending byte is dropped only after the seek worked, so a failed seek loses
    // nothing.
    off64_t reached = ::lseek64(stream->fd, distance, whence);
    if (reached < 0)
        return -1;
    stream->pendingByte = -1;
    *position = reached;
    return 0;
}

int textClose(void* cookie) {
    auto* stream = static_cast<TextStream*>(cookie);
    int result = ::close(stream->fd);
    delete stream;
    return result;
}

// Takes over fd: on success textClose closes it and frees the stream, on failure both are released
// here, with errno saved across the close.
std::FILE* openTextStream(int fd, const std::string& hostMode) {
    auto* stream = new TextStream{fd, -1};
    cookie_io_functions_t functions{textRead, textWrite, textSeek, textClose};
    std::FILE* file = ::fopencookie(stream, hostMode.c_str(), functions);
    if (!file) {
        int error = errno;
        ::close(fd);
        delete stream;
        errno = error;
    }
    return file;
}

} // namespace

std::FILE* openCFile(std::string_view windowsPath, std::string_view mode) {
    ParsedMode parsed;
    if (!parseMode(mode, parsed)) {
        errno = EINVAL;
        return nullptr;
    }
    MappedPath mapped;
    if (uint32_t error = mapPath(windowsPath, mapped); error != kErrorSuccess) {
        errno = error == kErrorInvalidName           ? EINVAL
                : error == kErrorFileNameExcedRange ? ENAMETOOLONG
                                                      : ENOENT;
        return nullptr;
    }
    if (uint32_t error = parsed.writes ? confineWrite(*mapped.machine, windowsPath, mapped.host,
                                                      WriteTarget::Contents)
                                       : kErrorSuccess;
        error != kErrorSuccess) {
        errno = error == kErrorInvalidName           ? EINVAL
                : error == kErrorFileNameExcedRange ? ENAMETOOLONG
                                                      : EACCES;
        return nullptr;
    }
    if (parsed.writes && mapped.isLocked()) {
        errno = EACCES;
        return nullptr;
    }
    int fd = openHostFile(mapped, parsed.flags, 0666);
    if (fd < 0) {
        if (errno == EISDIR)
            errno = EACCES;
        return nullptr;
    }
    // POSIX lets a folder be opened for reading, so the open alone does not rule one out. status
    // starts zeroed: if fstat fails, S_ISDIR is false and the errno of fstat is the one reported.
    struct stat status {};
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        int error = S_ISDIR(status.st_mode) ? EACCES : errno;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    if (parsed.text)
        return openTextStream(fd, parsed.hostMode);
    // fdopen neither creates nor truncates; the flags given at the open have already done that.
    std::FILE* file = ::fdopen(fd, parsed.hostMode.c_str());
    if (!file) {
        int error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
}

} // namespace Platform
