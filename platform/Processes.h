// Processes of the machine: starting a program from a Windows command line (the program mapped to the host,
// the arguments split by the Windows rules) with its own working directory, environment and redirections;
// waiting for it with a timeout and reading its exit code; terminating it; and listing the running processes
// with their images in Windows form, to find and stop those of an executable.
//
//   Platform::ProcessStartInfo start;
//   start.commandLine = "\"C:\\Program Files\\App\\setup.exe\" -quiet";
//   Platform::Process process;
//   if (uint32_t error = Platform::startProcess(start, process)) ...
//   if (process.wait(Platform::kInfiniteWait) == Platform::kErrorSuccess) ... process.exitCode() ...
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

namespace MachineSetting {
// A Windows error code that every start of a process fails with (tests).
inline constexpr std::string_view kProcessFault = "processFault";
} // namespace MachineSetting

inline constexpr uint32_t kInfiniteWait = 0xFFFFFFFFu;
// The exit code a process reports while it runs.
inline constexpr uint32_t kStillActive = 259;

struct ProcessStartInfo {
    // The program and its arguments as Windows writes them. A program named with a folder or a drive is
    // mapped to the host; a bare name is looked up on the search path.
    std::string commandLine;
    // Windows form; empty: the emulated process's current folder (Files.h getCurrentDirectory).
    std::string workingDirectory;
    // The whole environment of the process, "NAME=value" entries; nothing: this process's environment.
    std::optional<std::vector<std::string>> environment;
    // Files (Windows form) for the standard streams; empty: the stream is inherited. Input must exist;
    // output and error are created anew, on the machine's drives only (5 elsewhere, as Files.h says).
    std::string standardInput;
    std::string standardOutput;
    std::string standardError;
    // Streams without a file that are not inherited: input reads nothing, what is written goes nowhere.
    bool discardInput = false;
    bool discardOutput = false;
    bool discardError = false;
};

// A started process. Destroying the object neither waits for the process nor stops it.
class Process {
public:
    Process() = default;
    ~Process();
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool isStarted() const { return processId_ != 0; }
    uint32_t processId() const { return processId_; }

    // Waits at most `timeoutMilliseconds` (kInfiniteWait: without limit) for the end of the process:
    // ERROR_SUCCESS when it ended, WAIT_TIMEOUT when it still runs, 6 for a process never started.
    uint32_t wait(uint32_t timeoutMilliseconds);
    // The exit code once wait() saw the end, STILL_ACTIVE before. A process ended by a signal it did not get
    // from terminate() gives 128 + the signal's number, as a shell reports it.
    uint32_t exitCode() const { return exitCode_; }
    // True once wait() saw that the process did not end by itself: it was killed (a signal, terminate()).
    bool wasKilled() const { return killed_; }
    // Ends the process at once; its exit code becomes `exitCode`. Success also when it had ended already.
    uint32_t terminate(uint32_t exitCode);

private:
    friend uint32_t startProcess(const ProcessStartInfo& start, Process& processOut);
    void reapIfEnded();

    uint32_t processId_ = 0;
    void* handle_ = nullptr; // the process's handle where the system gives one (Windows)
    bool ended_ = false;
    bool killed_ = false;
    uint32_t exitCode_ = kStillActive;
    std::optional<uint32_t> terminatedWith_;
};

// Errors: 87 for an empty command line; 2 for a program, 3 for a folder of it that does not exist; 267 for a
// working directory that is no folder; the errors of opening a redirection file; the kProcessFault setting.
uint32_t startProcess(const ProcessStartInfo& start, Process& processOut);

struct ProcessEntry {
    uint32_t processId = 0;
    std::string imagePath; // Windows form; empty when the image may not be read
};

// The running processes, in the order of their ids.
uint32_t listProcesses(std::vector<ProcessEntry>& processesOut);

// Terminates a process that need not be ours. Only a process whose image lies on a drive of the machine
// other than Z: (the host's own files) may be stopped: 5 for any other and for one whose image may not be
// read, 87 for a process that does not exist. The host keeps no exit code chosen by another process, so
// `exitCode` only matters where the system supports it.
uint32_t terminateProcess(uint32_t processId, uint32_t exitCode);

} // namespace Platform
