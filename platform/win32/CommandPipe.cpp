// A pipe to a program as _wpopen gives one; a working directory of the program's own is entered for the
// start only, under a lock, since the run time starts the program from the process's current folder.
#include "platform/CommandPipe.h"

#include "platform/ErrorCodes.h"
#include "platform/Files.h"
#include "platform/win32/Text.h"

#include <cerrno>
#include <mutex>
#include <stdio.h>

namespace Platform {

std::FILE* openCommandPipe(std::string_view commandLine, std::string_view mode, std::string_view workingDirectory) {
    if ((mode.empty() || (mode[0] != 'r' && mode[0] != 'w')) || mode.size() > 2 ||
        (mode.size() == 2 && mode[1] != 'b' && mode[1] != 't') ||
        commandLine.find_first_not_of(" \t") == std::string_view::npos) {
        errno = EINVAL;
        return nullptr;
    }
    static std::mutex startLock;
    std::lock_guard guard(startLock);
    std::string previous;
    if (!workingDirectory.empty()) {
        if (!isDirectory(workingDirectory)) {
            errno = ENOTDIR;
            return nullptr;
        }
        if (getCurrentDirectory(previous) || setCurrentDirectory(workingDirectory)) {
            errno = ENOENT;
            return nullptr;
        }
    }
    // cmd.exe takes the whole line; the outer quotes keep a quoted program name as it was written.
    const std::wstring line = L"\"" + Win32::widen(commandLine) + L"\"";
    std::wstring wideMode = Win32::widen(mode.substr(0, 1)) + L"b";
    std::FILE* pipe = ::_wpopen(line.c_str(), wideMode.c_str());
    if (!previous.empty())
        setCurrentDirectory(previous);
    return pipe;
}

int closeCommandPipe(std::FILE* pipe) {
    if (!pipe) {
        errno = EINVAL;
        return -1;
    }
    return ::_pclose(pipe);
}

} // namespace Platform
