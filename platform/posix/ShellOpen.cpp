#include "platform/ShellOpen.h"

#include "platform/ErrorCodes.h"
#include "platform/Machine.h"
#include "platform/posix/Errno.h"
#include "platform/posix/FileSupport.h"
#include "platform/Processes.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// The opener may stay until the program it started ends; after this long it counts as started.
constexpr uint32_t kOpenerWaitMilliseconds = 10000;

uint32_t recordRequest(const Machine& machine, std::string_view target) {
    std::string file = machine.root() + "/" + std::string(kShellOpenRecordFile);
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return pathErrorFromErrno(errno, file);
    std::string line = std::string(target) + "\n";
    // One write of a short line to a file opened for appending is not interleaved with another process's.
    ssize_t written = ::write(fd, line.data(), line.size());
    uint32_t error = written == static_cast<ssize_t>(line.size()) ? kErrorSuccess : kErrorCantWrite;
    if (written < 0)
        error = errorFromErrno(errno);
    if (::close(fd) != 0 && error == kErrorSuccess)
        error = errorFromErrno(errno);
    return error;
}

std::string findOnSearchPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!folders.empty()) {
        size_t colon = folders.find(':');
        std::string folder(folders.substr(0, colon));
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        if (folder.empty())
            continue;
        std::string candidate = folder + "/" + std::string(program);
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// A command-line argument quoted by the Windows rules, so that the split gives it back unchanged.
std::string quotedArgument(std::string_view text) {
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : text) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

uint32_t runOpener(const std::string& opener, const std::string& hostTarget) {
    ProcessStartInfo start;
    start.commandLine = quotedArgument("Z:" + opener) + " " + quotedArgument(hostTarget);
    Process process;
    if (uint32_t error = startProcess(start, process))
        return error == kErrorFileNotFound ? kErrorNoAssociation : error;
    if (process.wait(kOpenerWaitMilliseconds) == kWaitTimeout)
        return kErrorSuccess;
    switch (process.exitCode()) {
    case 0:
        return kErrorSuccess;
    case 2:
        return kErrorFileNotFound;
    default:
        return kErrorNoAssociation;
    }
}

} // namespace

uint32_t shellOpen(std::string_view target) {
    if (target.empty() || target.find_first_of("\r\n") != std::string_view::npos)
        return kErrorInvalidParameter;
    std::shared_ptr<Machine> machine = Machine::current();
    if (!machine)
        return kErrorNotReady;
    std::string hostTarget(target);
    if (!isUrl(target)) {
        MappedPath mapped;
        if (uint32_t error = mapPath(target, mapped))
            return error;
        struct stat status {};
        if (::stat(mapped.host.c_str(), &status) != 0)
            return pathErrorFromErrno(errno, mapped.host);
        hostTarget = mapped.host;
    }
    if (machine->settings().flag(MachineSetting::kShellOpenRecorded))
        return recordRequest(*machine, target);
    std::string opener = findOnSearchPath("xdg-open");
    if (opener.empty())
        return kErrorNoAssociation;
    return runOpener(opener, hostTarget);
}

} // namespace Platform
