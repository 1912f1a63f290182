// Processes through CreateProcessW: the command line passed as written (the program and its arguments
// already quoted by the Windows rules), a UTF-16 environment block, inheritable handles for redirected
// streams, and Toolhelp32 for the list of running processes.
#include "platform/Processes.h"

#include "platform/ErrorCodes.h"
#include "platform/Files.h"
#include "platform/win32/Text.h"

#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>
#include <utility>

namespace Platform {

using Win32::narrow;
using Win32::widen;

namespace {

// Handles closed when they go.
class HandleOwner {
public:
    HandleOwner() = default;
    explicit HandleOwner(HANDLE handle) : handle_(handle) {}
    ~HandleOwner() { reset(); }
    HandleOwner(const HandleOwner&) = delete;
    HandleOwner& operator=(const HandleOwner&) = delete;
    void reset(HANDLE handle = nullptr) {
        if (handle_ && handle_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle_);
        handle_ = handle;
    }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

// A redirected stream: a file (created anew for output), the null device, or nothing (inherited).
uint32_t openStream(const std::string& path, bool discard, bool input, HandleOwner& out) {
    if (path.empty() && !discard)
        return kErrorSuccess;
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    std::wstring wide;
    if (path.empty()) {
        wide = L"NUL";
    } else if (uint32_t error = Win32::extendedPath(path, wide)) {
        return error;
    }
    HANDLE handle = ::CreateFileW(wide.c_str(), input ? GENERIC_READ : GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                  input || path.empty() ? OPEN_EXISTING : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return ::GetLastError();
    out.reset(handle);
    return kErrorSuccess;
}

HANDLE inheritableStandard(DWORD which) {
    HANDLE own = ::GetStdHandle(which);
    if (!own || own == INVALID_HANDLE_VALUE)
        return nullptr;
    HANDLE copy = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), own, ::GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy;
}

// The program's own name from the command line (quoted or up to the first blank).
std::string programOf(const std::string& commandLine) {
    size_t start = commandLine.find_first_not_of(" \t");
    if (start == std::string::npos)
        return {};
    if (commandLine[start] == '"') {
        const size_t end = commandLine.find('"', start + 1);
        return commandLine.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    }
    const size_t end = commandLine.find_first_of(" \t", start);
    return commandLine.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace

Process::~Process() {
    if (handle_)
        ::CloseHandle(static_cast<HANDLE>(handle_));
}

Process::Process(Process&& other) noexcept
    : processId_(std::exchange(other.processId_, 0)), handle_(std::exchange(other.handle_, nullptr)),
      ended_(other.ended_), killed_(other.killed_), exitCode_(other.exitCode_),
      terminatedWith_(other.terminatedWith_) {}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        if (handle_)
            ::CloseHandle(static_cast<HANDLE>(handle_));
        processId_ = std::exchange(other.processId_, 0);
        handle_ = std::exchange(other.handle_, nullptr);
        ended_ = other.ended_;
        killed_ = other.killed_;
        exitCode_ = other.exitCode_;
        terminatedWith_ = other.terminatedWith_;
    }
    return *this;
}

void Process::reapIfEnded() {
    if (ended_ || !handle_)
        return;
    DWORD code = 0;
    if (::WaitForSingleObject(static_cast<HANDLE>(handle_), 0) == WAIT_OBJECT_0 &&
        ::GetExitCodeProcess(static_cast<HANDLE>(handle_), &code)) {
        ended_ = true;
        exitCode_ = code;
        // Windows keeps no mark of a process ended from outside: only our own terminate() is known.
        killed_ = terminatedWith_.has_value() && *terminatedWith_ == code;
    }
}

uint32_t Process::wait(uint32_t timeoutMilliseconds) {
    if (!handle_)
        return kErrorInvalidHandle;
    if (ended_)
        return kErrorSuccess;
    const DWORD result = ::WaitForSingleObject(static_cast<HANDLE>(handle_), timeoutMilliseconds);
    if (result == WAIT_TIMEOUT)
        return kWaitTimeout;
    if (result != WAIT_OBJECT_0)
        return ::GetLastError();
    reapIfEnded();
    return kErrorSuccess;
}

uint32_t Process::terminate(uint32_t exitCode) {
    if (!handle_)
        return kErrorInvalidHandle;
    reapIfEnded();
    if (ended_)
        return kErrorSuccess;
    terminatedWith_ = exitCode;
    if (!::TerminateProcess(static_cast<HANDLE>(handle_), exitCode)) {
        const uint32_t error = ::GetLastError();
        reapIfEnded();
        return ended_ ? kErrorSuccess : error;
    }
    ::WaitForSingleObject(static_cast<HANDLE>(handle_), INFINITE);
    reapIfEnded();
    return kErrorSuccess;
}

uint32_t startProcess(const ProcessStartInfo& start, Process& processOut) {
    if (start.commandLine.find_first_not_of(" \t") == std::string::npos)
        return kErrorInvalidParameter;
    std::wstring directory;
    if (!start.workingDirectory.empty()) {
        std::string full;
        if (uint32_t error = Win32::fullPath(start.workingDirectory, full))
            return error;
        if (!isDirectory(full))
            return kErrorDirectory;
        directory = widen(full);
    }
    // A program named with a folder that does not exist is 3, as the emulation reports it.
    const std::string program = programOf(start.commandLine);
    if (program.find_first_of("\\/:") != std::string::npos && !fileExists(program) && !fileExists(program + ".exe")) {
        const size_t separator = program.find_last_of("\\/");
        if (separator != std::string::npos && !isDirectory(program.substr(0, separator == 2 ? 3 : separator)))
            return kErrorPathNotFound;
        return kErrorFileNotFound;
    }

    HandleOwner input, output, error;
    if (uint32_t code = openStream(start.standardInput, start.discardInput, true, input))
        return code;
    if (uint32_t code = openStream(start.standardOutput, start.discardOutput, false, output))
        return code;
    if (uint32_t code = openStream(start.standardError, start.discardError, false, error))
        return code;
    const bool redirected = input.get() || output.get() || error.get();
    HandleOwner inheritedInput, inheritedOutput, inheritedError;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (redirected) {
        if (!input.get())
            inheritedInput.reset(inheritableStandard(STD_INPUT_HANDLE));
        if (!output.get())
            inheritedOutput.reset(inheritableStandard(STD_OUTPUT_HANDLE));
        if (!error.get())
            inheritedError.reset(inheritableStandard(STD_ERROR_HANDLE));
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input.get() ? input.get() : inheritedInput.get();
        startup.hStdOutput = output.get() ? output.get() : inheritedOutput.get();
        startup.hStdError = error.get() ? error.get() : inheritedError.get();
    }

    std::wstring environment;
    if (start.environment) {
        for (const std::string& entry : *start.environment) {
            environment += widen(entry);
            environment += L'\0';
        }
        environment += L'\0';
        if (start.environment->empty())
            environment += L'\0';
    }
    std::wstring commandLine = widen(start.commandLine);
    PROCESS_INFORMATION information{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, redirected ? TRUE : FALSE,
                          CREATE_UNICODE_ENVIRONMENT, start.environment ? environment.data() : nullptr,
                          directory.empty() ? nullptr : directory.c_str(), &startup, &information))
        return ::GetLastError();
    ::CloseHandle(information.hThread);
    Process process;
    process.processId_ = information.dwProcessId;
    process.handle_ = information.hProcess;
    processOut = std::move(process);
    return kErrorSuccess;
}

uint32_t listProcesses(std::vector<ProcessEntry>& processesOut) {
    HandleOwner snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (snapshot.get() == INVALID_HANDLE_VALUE)
        return ::GetLastError();
    std::vector<ProcessEntry> processes;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more; more = ::Process32NextW(snapshot.get(), &entry)) {
        ProcessEntry process;
        process.processId = entry.th32ProcessID;
        HandleOwner opened(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
        if (opened.get()) {
            wchar_t image[32768];
            DWORD length = 32768;
            if (::QueryFullProcessImageNameW(opened.get(), 0, image, &length))
                process.imagePath = narrow(std::wstring_view(image, length));
        }
        processes.push_back(std::move(process));
    }
    std::sort(processes.begin(), processes.end(),
              [](const ProcessEntry& a, const ProcessEntry& b) { return a.processId < b.processId; });
    processesOut = std::move(processes);
    return kErrorSuccess;
}

uint32_t terminateProcess(uint32_t processId, uint32_t exitCode) {
    HandleOwner process(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId));
    if (!process.get()) {
        const uint32_t error = ::GetLastError();
        return error == kErrorInvalidParameter ? kErrorInvalidParameter : kErrorAccessDenied;
    }
    if (!::TerminateProcess(process.get(), exitCode))
        return ::GetLastError();
    ::WaitForSingleObject(process.get(), 5000);
    return kErrorSuccess;
}

} // namespace Platform
