/*
 * Runs a program with its standard input or output connected to a stream, in the manner of _popen
 * and _pclose. Opening splits the command line, resolves the working folder, creates a pipe,
 * spawns the program on one end and wraps the other in a FILE. A locked map from stream to process
 * id links the two calls, so a stream opened here has to be closed with closeCommandPipe, which
 * also collects the exit code.
 */
#include "platform/CommandPipe.h"

#include "platform/ErrorCodes.h"
#include "platform/posix/CommandLineSplit.h"
#include "platform/posix/FileSupport.h"
#include "platform/posix/SpawnAttributes.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace Platform {

namespace {

// The programs behind the open pipes, as the run time keeps them for _pclose.
std::mutex& pipeLock() {
    static std::mutex lock;
    return lock;
}

std::map<std::FILE*, pid_t>& pipePrograms() {
    static std::map<std::FILE*, pid_t> programs;
    return programs;
}

// A colon counts too, so a drive-relative name such as "C:tool.exe" is mapped as a path instead of
// being searched for in PATH.
bool namesFolder(std::string_view program) {
    return program.find_first_of("\\/:") != std::string_view::npos;
}

// The host folder of a working directory, or an errno value. Without one, the child starts in the
// emulated process's current folder while that exists (else where the host process is).
int hostWorkingDirectory(std::string_view workingDirectory, std::string& hostOut) {
    if (workingDirectory.empty()) {
        // "." is not empty, so this recursion goes one level deep. If it fails, hostOut stays
        // empty and the spawn adds no change of folder.
        std::string current;
        if (hostWorkingDirectory(".", current) == 0)
            hostOut = std::move(current);
        return 0;
    }
    MappedPath mapped;
    if (mapPath(std::string(workingDirectory), mapped) != kErrorSuccess)
        return ENOENT;
    struct stat status {};
    if (::stat(mapped.host.c_str(), &status) != 0)
        return errno;
    if (!S_ISDIR(status.st_mode))
        return ENOTDIR;
    hostOut = mapped.host;
    return 0;
}

// Returns 0 or an errno value, as the posix_spawn functions do, rather than setting errno. The
// child's argv[0] keeps the text from the command line even when the program path is mapped.
int spawnWithPipe(const std::vector<std::string>& arguments, bool reading, int childEnd, int parentEnd,
                  const std::string& hostDirectory, pid_t& pidOut) {
    std::string program = arguments[0];
    if (namesFolder(program)) {
        MappedPath mapped;
        if (mapPath(program, mapped) != kErrorSuccess)
            return ENOENT;
        program = mapped.host;
    }
    // argv only points into arguments, which must stay unchanged until the spawn returns.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    SpawnAttributes attributes;
    if (attributes.error != 0)
        return attributes.error;
    posix_spawn_file_actions_t actions;
    if (int error = ::posix_spawn_file_actions_init(&actions))
        return error;
    const int target = reading ? STDOUT_FILENO : STDIN_FILENO;
    int error = ::posix_spawn_file_actions_adddup2(&actions, childEnd, target);
    if (error == 0)
        error = ::posix_spawn_file_actions_addclose(&actions, parentEnd);
    if (error == 0 && !hostDirectory.empty())
        error = ::posix_spawn_file_actions_addchdir_np(&actions, hostDirectory.c_str());
    if (error == 0) {
        error = namesFolder(arguments[0])
                    ? ::posix_spawn(&pidOut, program.c_str(), &actions, &attributes.attributes, argv.data(), environ)
                    : ::posix_spawnp(&pidOut, program.c_str(), &actions, &attributes.attributes, argv.data(),
                                      environ);
    }
    ::posix_spawn_file_actions_destroy(&actions);
    return error;
}

} // namespace

std::FILE* openCommandPipe(std::string_view commandLine, std::string_view mode, std::string_view workingDirectory) {
    if (mode.empty() || (mode[0] != 'r' && mode[0] != 'w')) {
        errno = EINVAL;
        return nullptr;
    }
    const bool reading = mode[0] == 'r';
    std::vector<std::string> arguments = splitWindowsCommandLine(commandLine);
    if (arguments.empty() || arguments[0].empty()) {
        errno = EINVAL;
        return nullptr;
    }
    std::string hostDirectory;
    if (int error = hostWorkingDirectory(workingDirectory, hostDirectory)) {
        errno = error;
        return nullptr;
    }
    int ends[2] = {-1, -1};
    // O_CLOEXEC keeps both ends out of programs that other threads start meanwhile; the copy made
    // by dup2 in the child does not carry the flag.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return nullptr;
    const int parentEnd = reading ? ends[0] : ends[1];
    const int childEnd = reading ? ends[1] : ends[0];
    pid_t pid = 0;
    // The child's end is closed here whether or not the spawn worked. If this process kept a write
    // end open, its own reads would never see the end of the output.
    int error = spawnWithPipe(arguments, reading, childEnd, parentEnd, hostDirectory, pid);
    ::close(childEnd);
    if (error != 0) {
        ::close(parentEnd);
        errno = error;
        return nullptr;
    }
    // If no stream can be made, the parent end is closed before the wait, so the child finds its
    // pipe gone, and the wait keeps it from staying a zombie.
    std::FILE* pipe = ::fdopen(parentEnd, reading ? "r" : "w");
    if (!pipe) {
        error = errno;
        ::close(parentEnd);
        ::waitpid(pid, nullptr, 0);
        errno = error;
        return nullptr;
    }
    std::lock_guard guard(pipeLock());
    pipePrograms()[pipe] = pid;
    return pipe;
}

int closeCommandPipe(std::FILE* pipe) {
    pid_t pid = 0;
    {
        std::lock_guard guard(pipeLock());
        // A stream not opened here, or already closed, is refused with EINVAL and left untouched.
        auto found = pipePrograms().find(pipe);
        if (found == pipePrograms().end()) {
            errno = EINVAL;
            return -1;
        }
        pid = found->second;
        // The entry goes before fclose, because a later stream may get the same address. The lock
        // is released before the wait, so a slow program does not hold up other pipes.
        pipePrograms().erase(found);
    }
    // Closing comes before waiting: a program reading its input may end only when it sees the end
    // of the pipe.
    std::fclose(pipe);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    // An exit code of 3 returns 3; a program ended by a signal returns -1.
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return -1;
}

} // namespace Platform
