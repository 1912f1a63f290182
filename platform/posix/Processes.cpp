#include "platform/Processes.h"

#include "platform/posix/SpawnAttributes.h"

#include "platform/ErrorCodes.h"
#include "platform/Paths.h"
#include "platform/posix/CommandLineSplit.h"
#include "platform/posix/Confinement.h"
#include "platform/posix/Errno.h"
#include "platform/posix/FileSupport.h"
#include "platform/posix/ServiceFault.h"
#include "platform/ProcessImage.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace Platform {

namespace {

bool namesFolder(std::string_view program) {
    return program.find_first_of("\\/:") != std::string_view::npos;
}

// Descriptors opened for a child; closed when the start is over.
class ChildDescriptors {
public:
    ~ChildDescriptors() {
        for (int fd : descriptors_)
            ::close(fd);
    }
    uint32_t open(const std::string& windowsPath, bool forReading, int& fdOut) {
        MappedPath mapped;
        if (uint32_t error = forReading ? mapPath(windowsPath, mapped)
                                        : mapPathForWriting(windowsPath, WriteTarget::Contents, mapped))
            return error;
        if (!forReading && mapped.isLocked())
            return kErrorSharingViolation;
        int flags = forReading ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
        fdOut = openHostFile(mapped, flags | O_CLOEXEC, 0644);
        if (fdOut < 0)
            return pathErrorFromErrno(errno, mapped.host);
        descriptors_.push_back(fdOut);
        return kErrorSuccess;
    }

private:
    std::vector<int> descriptors_;
};


struct SpawnActions {
    posix_spawn_file_actions_t actions;
    int initError = ::posix_spawn_file_actions_init(&actions);
    ~SpawnActions() {
        if (initError == 0)
            ::posix_spawn_file_actions_destroy(&actions);
    }
};

uint32_t addRedirection(ChildDescriptors& descriptors, SpawnActions& spawn, const std::string& file,
                        bool forReading, int target) {
    if (file.empty())
        return kErrorSuccess;
    int fd = -1;
    if (uint32_t error = descriptors.open(file, forReading, fd))
        return error;
    int error = ::posix_spawn_file_actions_adddup2(&spawn.actions, fd, target);
    return error == 0 ? kErrorSuccess : errorFromErrno(error);
}

// Without a folder of its own, the child starts in the emulated process's current folder.
// A stream without a file that the caller does not want inherited reads from or writes to the null device.
uint32_t addDiscard(SpawnActions& spawn, const std::string& file, bool discard, bool forReading, int target) {
    if (!discard || !file.empty())
        return kErrorSuccess;
    int error = ::posix_spawn_file_actions_addopen(&spawn.actions, target, "/dev/null",
                                                   forReading ? O_RDONLY : O_WRONLY, 0);
    return error == 0 ? kErrorSuccess : errorFromErrno(error);
}

uint32_t addWorkingDirectory(SpawnActions& spawn, const std::string& workingDirectory) {
    MappedPath mapped;
    if (workingDirectory.empty()) {
        struct stat status {};
        if (mapPath(".", mapped) != kErrorSuccess || ::stat(mapped.host.c_str(), &status) != 0 ||
            !S_ISDIR(status.st_mode))
            return kErrorSuccess; // a folder that went away: the host's own
        int error = ::posix_spawn_file_actions_addchdir_np(&spawn.actions, mapped.host.c_str());
        return error == 0 ? kErrorSuccess : errorFromErrno(error);
    }
    if (uint32_t error = mapPath(workingDirectory, mapped))
        return error;
    struct stat status {};
    if (::stat(mapped.host.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return kErrorDirectory;
    int error = ::posix_spawn_file_actions_addchdir_np(&spawn.actions, mapped.host.c_str());
    return error == 0 ? kErrorSuccess : errorFromErrno(error);
}

bool isMachineDrivePath(std::string_view windowsPath) {
    if (windowsPath.size() < 2 || windowsPath[1] != ':')
        return false;
    char drive = windowsPath[0];
    return ((drive >= 'A' && drive <= 'Y') || (drive >= 'a' && drive <= 'y'));
}

uint32_t hostProgram(const std::string& program, std::string& hostOut) {
    if (!namesFolder(program)) {
        hostOut = program;
        return kErrorSuccess;
    }
    MappedPath mapped;
    if (uint32_t error = mapPath(program, mapped))
        return error;
    struct stat status {};
    if (::stat(mapped.host.c_str(), &status) != 0)
        return pathErrorFromErrno(errno, mapped.host);
    if (S_ISDIR(status.st_mode))
        return kErrorAccessDenied;
    // Windows runs any program file it can read; the files an installation writes on the machine's drives
    // get no execute bit, so they get it here, as far as they can be read.
    if (isMachineDrivePath(program) && (status.st_mode & S_IXUSR) == 0)
        ::chmod(mapped.host.c_str(), (status.st_mode | ((status.st_mode & 0444) >> 2)) & 07777);
    hostOut = mapped.host;
    return kErrorSuccess;
}

std::vector<char*> pointersOf(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (const std::string& text : texts)
        pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

Process::~Process() {
    reapIfEnded();
}

Process::Process(Process&& other) noexcept
    : processId_(other.processId_), handle_(other.handle_), ended_(other.ended_), killed_(other.killed_),
      exitCode_(other.exitCode_),
      terminatedWith_(other.terminatedWith_) {
    other.processId_ = 0;
}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        reapIfEnded();
        processId_ = other.processId_;
        handle_ = other.handle_;
        ended_ = other.ended_;
        killed_ = other.killed_;
        exitCode_ = other.exitCode_;
        terminatedWith_ = other.terminatedWith_;
        other.processId_ = 0;
    }
    return *this;
}

void Process::reapIfEnded() {
    if (processId_ != 0 && !ended_)
        wait(0);
}

uint32_t Process::wait(uint32_t timeoutMilliseconds) {
    if (processId_ == 0)
        return kErrorInvalidHandle;
    if (ended_)
        return kErrorSuccess;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        int status = 0;
        pid_t result = ::waitpid(static_cast<pid_t>(processId_), &status,
                                 timeoutMilliseconds == kInfiniteWait ? 0 : WNOHANG);
        if (result < 0 && errno == EINTR)
            continue;
        if (result < 0)
            return errorFromErrno(errno);
        if (result > 0) {
            ended_ = true;
            killed_ = !WIFEXITED(status);
            if (terminatedWith_)
                exitCode_ = *terminatedWith_;
            else if (WIFEXITED(status))
                exitCode_ = static_cast<uint32_t>(WEXITSTATUS(status));
            else
                exitCode_ = 128u + static_cast<uint32_t>(WTERMSIG(status));
            return kErrorSuccess;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return kWaitTimeout;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
}

uint32_t Process::terminate(uint32_t exitCode) {
    if (processId_ == 0)
        return kErrorInvalidHandle;
    if (ended_)
        return kErrorSuccess;
    if (::kill(static_cast<pid_t>(processId_), SIGKILL) != 0)
        return errorFromErrno(errno);
    terminatedWith_ = exitCode;
    return kErrorSuccess;
}

uint32_t startProcess(const ProcessStartInfo& start, Process& processOut) {
    std::vector<std::string> arguments = splitWindowsCommandLine(start.commandLine);
    if (arguments.empty() || arguments[0].empty())
        return kErrorInvalidParameter;
    if (uint32_t error = injectedFault(MachineSetting::kProcessFault))
        return error;
    std::string program;
    if (uint32_t error = hostProgram(arguments[0], program))
        return error;

    SpawnActions spawn;
    if (spawn.initError != 0)
        return errorFromErrno(spawn.initError);
    ChildDescriptors descriptors;
    if (uint32_t error = addRedirection(descriptors, spawn, start.standardInput, true, STDIN_FILENO))
        return error;
    if (uint32_t error = addRedirection(descriptors, spawn, start.standardOutput, false, STDOUT_FILENO))
        return error;
    if (uint32_t error = addRedirection(descriptors, spawn, start.standardError, false, STDERR_FILENO))
        return error;
    if (uint32_t error = addDiscard(spawn, start.standardInput, start.discardInput, true, STDIN_FILENO))
        return error;
    if (uint32_t error = addDiscard(spawn, start.standardOutput, start.discardOutput, false, STDOUT_FILENO))
        return error;
    if (uint32_t error = addDiscard(spawn, start.standardError, start.discardError, false, STDERR_FILENO))
        return error;
    if (uint32_t error = addWorkingDirectory(spawn, start.workingDirectory))
        return error;

    SpawnAttributes attributes;
    if (attributes.error != 0)
        return errorFromErrno(attributes.error);
    std::vector<char*> argv = pointersOf(arguments);
    std::vector<char*> environment =
        start.environment ? pointersOf(*start.environment) : std::vector<char*>();
    char** envp = start.environment ? environment.data() : environ;
    pid_t pid = 0;
    int error = namesFolder(arguments[0]) ? ::posix_spawn(&pid, program.c_str(), &spawn.actions,
                                                          &attributes.attributes, argv.data(), envp)
                                          : ::posix_spawnp(&pid, program.c_str(), &spawn.actions,
                                                           &attributes.attributes, argv.data(), envp);
    if (error != 0)
        return error == ENOENT ? kErrorFileNotFound : errorFromErrno(error);
    processOut = Process();
    processOut.processId_ = static_cast<uint32_t>(pid);
    return kErrorSuccess;
}

uint32_t listProcesses(std::vector<ProcessEntry>& processesOut) {
    DIR* folder = ::opendir("/proc");
    if (!folder)
        return errorFromErrno(errno);
    std::vector<ProcessEntry> processes;
    while (dirent* entry = ::readdir(folder)) {
        char* end = nullptr;
        unsigned long id = std::strtoul(entry->d_name, &end, 10);
        if (*end != '\0' || id == 0 || id > 0xFFFFFFFFul)
            continue;
        ProcessEntry process;
        process.processId = static_cast<uint32_t>(id);
        if (getProcessImagePath(process.processId, process.imagePath) != kErrorSuccess)
            process.imagePath.clear();
        processes.push_back(std::move(process));
    }
    ::closedir(folder);
    std::sort(processes.begin(), processes.end(),
              [](const ProcessEntry& a, const ProcessEntry& b) { return a.processId < b.processId; });
    processesOut = std::move(processes);
    return kErrorSuccess;
}

uint32_t terminateProcess(uint32_t processId, uint32_t /*exitCode*/) {
    if (processId == 0 || processId > static_cast<uint32_t>(INT32_MAX))
        return kErrorInvalidParameter;
    std::string image;
    uint32_t error = getProcessImagePath(processId, image);
    if (error == kErrorInvalidParameter)
        return error;
    if (error != kErrorSuccess || !isMachineDrivePath(image))
        return kErrorAccessDenied;
    if (::kill(static_cast<pid_t>(processId), SIGKILL) != 0)
        return errno == ESRCH ? kErrorInvalidParameter : errorFromErrno(errno);
    return kErrorSuccess;
}

} // namespace Platform
