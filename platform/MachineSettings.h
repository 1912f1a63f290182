// The switches of an emulated machine that tests turn on to make failure paths run for real: the
// administrator right withdrawn, shell-open requests recorded instead of performed, the firewall off, paths
// that are locked. They live in a small text file in the machine's root ("name=value" lines), re-read when
// it changed, so that a child process working on the same machine sees them too.
//
//   machine->settings().setFlag(Platform::MachineSetting::kAdministratorWithdrawn, true);
//   if (machine->settings().flag(Platform::MachineSetting::kFirewallOff)) ...
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

// The setting names the platform layer defines. Other services may keep settings of their own names.
namespace MachineSetting {
inline constexpr std::string_view kAdministratorWithdrawn = "administratorWithdrawn";
inline constexpr std::string_view kShellOpenRecorded = "shellOpenRecorded";
inline constexpr std::string_view kFirewallOff = "firewallOff";
// One value per locked path: the host path that Machine::lockPath mapped.
inline constexpr std::string_view kLockedPath = "lockedPath";
// The machine's own SID prefix, "S-1-5-21-a-b-c", chosen when the machine was created.
inline constexpr std::string_view kMachineSid = "machineSid";
// The kill seam of tests, in processes started with TARVO_INSTALLER_COUNT_CHANGES=1 in their environment
// (and the processes they start): such a process counts its changes of the machine (a file opened for
// writing, each write, a creation, renaming or deletion, a registry or firewall transaction that writes).
// The first that reaches the count kKillAtChange holds removes the setting and is killed by SIGKILL before
// that change, as by kill -9; the others go on. A process that ends normally adds its count as a value of
// kChangesCounted.
inline constexpr std::string_view kKillAtChange = "killAtChange";
inline constexpr std::string_view kChangesCounted = "changesCounted";
// The signal number sent at kKillAtChange in place of SIGKILL ("15" for SIGTERM): the process receives it
// and goes on, as a process stopped by a polite request does.
inline constexpr std::string_view kKillSignal = "killSignal";
// Deleting the program file of a running process of the machine fails with 5, as Windows refuses to
// delete the image of a running program (the file may still be renamed, and deleteFileOnRestart deletes it).
inline constexpr std::string_view kRunningImagesLocked = "runningImagesLocked";
} // namespace MachineSetting

class MachineSettings {
public:
    // Settings kept in `hostFile`, which need not exist yet (no settings).
    explicit MachineSettings(std::string hostFile);
    MachineSettings(const MachineSettings&) = delete;
    MachineSettings& operator=(const MachineSettings&) = delete;

    // The first value of `name`; nothing when it has none.
    std::optional<std::string> get(std::string_view name) const;
    // Every value of `name`, in the order they were added.
    std::vector<std::string> getAll(std::string_view name) const;
    // True when the first value of `name` is "1", "true" or "yes".
    bool flag(std::string_view name) const;

    // The changes write the file at once (beside it, then renamed into place) and return a Windows error
    // code: 87 for an empty name, a name holding '=', or a name or value holding a line break.
    uint32_t set(std::string_view name, std::string_view value); // replaces every value of `name`
    uint32_t setFlag(std::string_view name, bool on);            // on: "1"; off: the setting is removed
    uint32_t add(std::string_view name, std::string_view value); // one more value, unless it is there
    uint32_t remove(std::string_view name);
    uint32_t removeValue(std::string_view name, std::string_view value);

    const std::string& hostFile() const { return hostFile_; }

private:
    using Entries = std::vector<std::pair<std::string, std::string>>;

    // Both called with lock_ held.
    void refresh() const;
    uint32_t store(Entries entries);

    std::string hostFile_;
    mutable std::mutex lock_;
    mutable Entries entries_;
    // What the file was when entries_ were read: inode, size and change time (size -1: no file).
    mutable bool loaded_ = false;
    mutable uint64_t fileInode_ = 0;
    mutable int64_t fileSize_ = -1;
    mutable int64_t fileChangedNanoseconds_ = 0;
};

} // namespace Platform
