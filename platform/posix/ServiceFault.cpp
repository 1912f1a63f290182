#include "platform/posix/ServiceFault.h"

#include "platform/ErrorCodes.h"
#include "platform/Files.h"
#include "platform/Machine.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unistd.h>

namespace Platform {

namespace {

// This process's count of changes: the seam is a property of the process, like its environment. The
// settings are those of the first machine the process changed, read from their file: asking for the
// current machine could open it (which changes it), and the machine may be gone when the process ends.
std::atomic<uint64_t> changeCount{0};
// Changes are counted one at a time: the thread that reaches the change the seam ends the process at holds
// the other threads back while it reads the settings and raises the signal, so that no later change is
// made before the process stops.
std::mutex passLock;
std::mutex settingsLock;
std::string& settingsFile() {
    static std::string file;
    return file;
}

std::optional<uint64_t> killCount(const MachineSettings& settings) {
    std::optional<std::string> value = settings.get(MachineSetting::kKillAtChange);
    uint64_t count = 0;
    if (!value || std::from_chars(value->data(), value->data() + value->size(), count).ec != std::errc())
        return std::nullopt;
    return count;
}

void reportCount() {
    std::lock_guard guard(settingsLock);
    if (!settingsFile().empty())
        MachineSettings(settingsFile()).add(MachineSetting::kChangesCounted, std::to_string(changeCount.load()));
}

bool isCounting() {
    static const bool counting = [] {
        settingsFile();
        const char* value = std::getenv("TARVO_INSTALLER_COUNT_CHANGES");
        const bool on = value && std::string_view(value) == "1";
        if (on)
            std::atexit(reportCount);
        return on;
    }();
    return counting;
}

} // namespace

void passChange(const Machine* machine) {
    if (!isCounting())
        return;
    std::lock_guard pass(passLock);
    const uint64_t count = ++changeCount;
    std::string file;
    {
        std::lock_guard guard(settingsLock);
        if (settingsFile().empty() && machine)
            settingsFile() = machine->settings().hostFile();
        file = settingsFile();
    }
    if (file.empty())
        return;
    // Read once; read again when it may matter, so that a process sees it gone once another was killed.
    static const std::optional<uint64_t> limit = killCount(MachineSettings(file));
    if (!limit || *limit != count)
        return;
    MachineSettings settings(file);
    if (killCount(settings) != limit)
        return;
    settings.remove(MachineSetting::kKillAtChange);
    int signal = SIGKILL;
    if (std::optional<std::string> value = settings.get(MachineSetting::kKillSignal)) {
        int number = 0;
        if (std::from_chars(value->data(), value->data() + value->size(), number).ec == std::errc() && number > 0)
            signal = number;
    }
    ::kill(::getpid(), signal);
    if (signal == SIGKILL)
        ::pause();
}

uint32_t injectedFault(std::string_view name) {
    std::shared_ptr<Machine> machine = Machine::current();
    if (!machine)
        return kErrorSuccess;
    std::optional<std::string> value = machine->settings().get(name);
    if (!value)
        return kErrorSuccess;
    uint32_t code = 0;
    const char* end = value->data() + value->size();
    auto [stop, error] = std::from_chars(value->data(), end, code);
    if (error != std::errc() || stop != end || code == 0)
        return kErrorGenFailure;
    return code;
}

namespace {

bool limitOf(const Machine& machine, std::string_view name, uint64_t& limitOut) {
    std::optional<std::string> value = machine.settings().get(name);
    if (!value)
        return false;
    const char* end = value->data() + value->size();
    auto [stop, error] = std::from_chars(value->data(), end, limitOut);
    return error == std::errc() && stop == end;
}

} // namespace

bool injectedLimit(std::string_view name, uint64_t& limitOut) {
    std::shared_ptr<Machine> machine = Machine::current();
    return machine && limitOf(*machine, name, limitOut);
}

uint32_t chargeDiskWrite(uint32_t count, uint32_t& allowed) {
    allowed = count;
    std::shared_ptr<Machine> machine = Machine::current();
    uint64_t limit = 0;
    if (count == 0 || !machine || !limitOf(*machine, MachineSetting::kWriteLimit, limit))
        return kErrorSuccess;
    // What this process wrote, per machine: a disk of each machine fills up on its own.
    static std::mutex lock;
    static std::map<std::string, uint64_t> written;
    std::lock_guard<std::mutex> hold(lock);
    uint64_t& total = written[machine->root()];
    const uint64_t granted = total >= limit ? 0 : std::min<uint64_t>(count, limit - total);
    total += granted;
    allowed = static_cast<uint32_t>(granted);
    return granted < count ? kErrorDiskFull : kErrorSuccess;
}

} // namespace Platform
