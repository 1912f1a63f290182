// Running programs and processes: the installer's run operation (shell, process, pipe, worker thread), the
// search of running processes by executable and their stopping, the help page and the USB device test.
#include "actions/windows/Wini.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "actions/windows/ProcessStart.h"
#include "actions/windows/RunProgramThread.h"
#include "core/PConsole.h"
#include "core/WinThreadManager.h"
#include "description/DescriptionAttributes.h"
#include "description/InstallerUI.h"
#include "platform/ErrorCodes.h"
#include "platform/Processes.h"
#include "platform/Security.h"
#include "platform/ShellOpen.h"
#include "platform/UsbDevices.h"

namespace {

constexpr const char* kRunSource = "Wini::runProgram";
// A poll interval below this would keep a processor busy while the program runs.
constexpr uint32_t kMinimumPollMs = 10;
constexpr uint32_t kResultPollMs = 100;
constexpr size_t kHelpUrlSize = 4096;

std::string lowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return text;
}

// Separators made '\', runs collapsed, lower case: the form in which image paths and folders are compared.
std::string comparablePath(const std::string& path) {
    std::string out;
    for (const char c : path) {
        const bool separator = c == '/' || c == '\\';
        if (separator && !out.empty() && out.back() == '\\')
            continue;
        out.push_back(separator ? '\\' : c);
    }
    return lowerAscii(out);
}

std::string baseName(const std::string& path) {
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// The running processes of the executable, in the order of their ids; `log` hears of those that run
// elsewhere than in `directory`.
std::vector<Platform::ProcessEntry> findProcesses(const char* exeName, const char* directory, PConsole* log) {
    std::vector<Platform::ProcessEntry> found;
    std::vector<Platform::ProcessEntry> processes;
    if (!exeName || !*exeName || Platform::listProcesses(processes) != 0)
        return found;
    const std::string wanted = lowerAscii(exeName);
    const std::string folder = directory && *directory ? comparablePath(directory) : std::string();
    for (const Platform::ProcessEntry& process : processes) {
        // A process whose image may not be read cannot be told apart: it is neither reported nor stopped.
        if (process.imagePath.empty() || lowerAscii(baseName(process.imagePath)) != wanted)
            continue;
        if (!folder.empty() && comparablePath(process.imagePath).find(folder) == std::string::npos) {
            logLine(log, "App \"%s\" running in separate dir: \"%s\" - searched: \"%s\"", exeName,
                    process.imagePath.c_str(), directory);
            continue;
        }
        found.push_back(process);
    }
    return found;
}

// Starts the program with "-stop" and gives it a bounded time to end; one that is still running then is
// terminated, so that no run outlives the stop.
void askToStop(const std::string& imagePath, uint32_t wait) {
    Platform::ProcessStartInfo start;
    start.commandLine = ProcessStart::buildCommandLine(imagePath.c_str(), "-stop", 0);
    Platform::Process request;
    if (Platform::startProcess(start, request) != 0)
        return;
    if (request.wait(wait) == Platform::kWaitTimeout) {
        request.terminate(0);
        request.wait(Platform::kInfiniteWait);
    }
}

} // namespace

KUtils::ErrorRecord* Wini::runProgram(KUtils::ErrorRecord*& error, const char* file, const char* arguments,
                                      uint32_t flags, const char* workingDirectory, InstallerUI* ui, uint32_t pollMs,
                                      PString** output, const RunProgramExParams* extended) {
    if (!file || !*file)
        return KUtils::makeError(error, kRunSource, -1, "No file to run was supplied!");
    if (flags & RunFlags::kShellOpen) {
        if (const uint32_t code = Platform::shellOpen(file)) {
            const char* text = Platform::errorText(code);
            KUtils::makeError(error, kRunSource, static_cast<int32_t>(code), "Could not start ShellExecute: (%u) %s",
                              code, text ? text : "<unknown>");
        }
        return error;
    }
    const bool capturing = (flags & RunFlags::kCaptureOutput) && output;
    if ((flags & RunFlags::kWorkerThread) && !capturing)
        return runOnWorkerThread(error, file, arguments, flags, workingDirectory, ui, pollMs, extended);
    std::string command = ProcessStart::buildCommandLine(file, arguments, flags);
    if (capturing) {
        if (extended) {
            logMessage("WARNING: Extended RunProgram params are not supported for piped programs");
            if (!extended->arguments.empty())
                command += " " + ProcessStart::joinArguments(extended->arguments);
        }
        return pipeProcess(error, command, *output, workingDirectory);
    }
    return createProcess(error, command, workingDirectory, flags, extended);
}

KUtils::ErrorRecord* Wini::runOnWorkerThread(KUtils::ErrorRecord*& error, const char* file, const char* arguments,
                                             uint32_t flags, const char* workingDirectory, InstallerUI* ui,
                                             uint32_t pollMs, const RunProgramExParams* extended) {
    AsynchronousRunProgram::RunRequest request;
    request.file = file;
    if (arguments)
        request.arguments = arguments;
    if (workingDirectory)
        request.workingDirectory = workingDirectory;
    request.flags = flags;
    if (extended)
        request.extended = *extended;
    auto run = std::make_unique<AsynchronousRunProgram::RunProgramThread>(std::move(request));
    {
        std::lock_guard guard(runLock_);
        if (!runThreadManager_)
            runThreadManager_ = std::make_unique<KUtils::WinThreadManager>();
        if (runThreadManager_->runProcedure(run.get(), nullptr) != 0)
            return KUtils::makeError(error, kRunSource, -1, "Could not start a thread to run %s", file);
    }
    uint32_t progress = 0;
    while (!run->isDone()) {
        if (ui) {
            ui->yieldToEventLoop();
            if (flags & RunFlags::kProgress)
                ui->setProgress(progress);
            progress = std::min<uint32_t>(progress + 1, 100);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max(pollMs, kMinimumPollMs)));
    }
    KUtils::ErrorRecord* result = run->waitForResult(kResultPollMs);
    {
        std::lock_guard guard(runLock_);
        finishedRuns_.push_back(std::move(run));
    }
    if (!result)
        return error;
    if (error)
        KUtils::releaseError(error);
    error = result;
    return error;
}

KUtils::ErrorRecord* Wini::createProcess(KUtils::ErrorRecord*& error, const std::string& commandLine,
                                         const char* workingDirectory, uint32_t flags,
                                         const RunProgramExParams* extended) {
    return ProcessStart::createProcess(error, commandLine, workingDirectory, flags, extended);
}

KUtils::ErrorRecord* Wini::pipeProcess(KUtils::ErrorRecord*& error, const std::string& commandLine, PString*& output,
                                       const char* workingDirectory) {
    return ProcessStart::pipeProcess(error, commandLine, output, workingDirectory);
}

bool Wini::enablePrivilege(const char* name, bool enable) {
    return name && Platform::enablePrivilege(name, enable) == Platform::kErrorSuccess;
}

bool Wini::isAppRunning(const char* exeName, const char* directory) {
    const bool privileged = enablePrivilege("SeDebugPrivilege", true);
    const bool running = !findProcesses(exeName, directory, getLogSink()).empty();
    if (privileged)
        enablePrivilege("SeDebugPrivilege", false);
    return running;
}

bool Wini::stopApplication(const char* exeName, bool askToStopFirst, const char* directory) {
    const bool privileged = enablePrivilege("SeDebugPrivilege", true);
    bool stopped = false;
    for (const Platform::ProcessEntry& process : findProcesses(exeName, directory, getLogSink())) {
        if (askToStopFirst)
            askToStop(process.imagePath, stopRequestWait_);
        if (Platform::terminateProcess(process.processId, 0) == Platform::kErrorSuccess) {
            stopped = true;
            break;
        }
    }
    if (privileged)
        enablePrivilege("SeDebugPrivilege", false);
    return stopped;
}

bool Wini::openHelpURL() {
    std::string url(kHelpUrlSize, '\0');
    if (getInstallHelpURL(url.data(), static_cast<int32_t>(url.size())) != 0 || !url[0]) {
        logMessage("WARNING: No help url is specified in the installation!");
        return false;
    }
    url.resize(std::char_traits<char>::length(url.c_str()));
    return Platform::shellOpen(url) == Platform::kErrorSuccess;
}

bool Wini::isUsbDeviceAttached(uint16_t vendorId, uint16_t productId) {
    bool attached = false;
    return Platform::isUsbDeviceAttached(vendorId, productId, attached) == Platform::kErrorSuccess && attached;
}
