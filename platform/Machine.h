// The emulated Windows machine: a host folder (its root) that holds the drives (ROOT/dosdevices/x: are links
// to their targets: c: -> ../drive_c, z: -> /), the standard folders of drive C:, the database of the
// registry (ROOT/machine.db) and the machine settings (MachineSettings.h). Opening a machine creates what
// is missing.
//
// The process works on one current machine, which every path of the platform layer is mapped through: the
// one named by TARVO_INSTALLER_MACHINE (default $XDG_DATA_HOME/tarvo-installer/machine, else
// ~/.local/share/tarvo-installer/machine), opened on first use. A test opens its own machine in a temporary
// folder and makes it current for its lifetime; making a machine current also sets TARVO_INSTALLER_MACHINE
// to its root, so that child processes work on the same machine.
//
//   std::shared_ptr<Platform::Machine> machine;
//   if (uint32_t error = Platform::Machine::open(temporaryFolder, machine)) ...
//   Platform::ScopedCurrentMachine current(machine);
//   machine->lockPath("C:\\Program Files\\App\\app.exe");   // opening it for writing now gives 32
//   std::shared_ptr<Platform::RegistryStore> registry;
//   if (uint32_t error = machine->registry(registry)) ...           // the machine's registry, kept by it
#pragma once

#include "platform/MachineSettings.h"
#include "platform/StandardFolders.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class PathCache;
class RegistryStore;

class Machine {
public:
    // Opens the machine whose root is the host folder `hostRoot`, creating the root, the drive links, the
    // standard folders and the machine SID when they are missing. A Windows error code.
    static uint32_t open(std::string_view hostRoot, std::shared_ptr<Machine>& machineOut);

    // The root that TARVO_INSTALLER_MACHINE names, or the default one.
    static std::string defaultRoot();

    // The current machine; the one of defaultRoot() is opened when none was set. Null when it cannot be
    // opened (the reason goes to the debugger output); path services then fail with ERROR_NOT_READY.
    static std::shared_ptr<Machine> current();
    // Makes `machine` current (null: none, the next current() opens the default one again).
    static void setCurrent(std::shared_ptr<Machine> machine);

    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;
    ~Machine();

    // The root as a canonical host path (no links, no trailing '/').
    const std::string& root() const { return root_; }
    // Host path of the registry and firewall database.
    std::string databasePath() const { return root_ + "/machine.db"; }
    // Host folder of the drive links.
    std::string dosDevicesPath() const { return root_ + "/dosdevices"; }

    // The current user: the host user's name (characters Windows refuses in a name become '_') and a SID
    // that stays the same for this machine and user: the machine SID and the relative id 1000 + uid.
    const std::string& userName() const { return userName_; }
    const std::string& userSid() const { return userSid_; }

    // A standard folder in Windows form, without a trailing separator.
    std::string folder(StandardFolder which) const;

    // The registry of this machine, whose HKEY_CURRENT_USER is the hive of userSid(): opened on the first
    // call and kept by the machine, so that every caller shares one store. A Windows error code (those of
    // RegistryStore::open); a failed opening is tried again on the next call. Safe from several threads.
    // A process made by fork() never uses the store of its parent: its first call opens one of its own.
    uint32_t registry(std::shared_ptr<RegistryStore>& storeOut);

    MachineSettings& settings() { return settings_; }
    const MachineSettings& settings() const { return settings_; }

    // Fault injection: a locked path refuses opening for writing, deletion and renaming with
    // ERROR_SHARING_VIOLATION (32), in this process and in every process working on this machine.
    uint32_t lockPath(std::string_view windowsPath);
    uint32_t unlockPath(std::string_view windowsPath);
    bool isHostPathLocked(std::string_view hostPath) const;

    // The current folder of the emulated process (Windows form), where relative paths start: the one last
    // set, else the folder the host process works in when that lies on a drive of the machine other than
    // Z:, else the user's profile. Never a host folder that the process did not choose. Safe from several
    // threads.
    std::string currentDirectory() const;
    void setCurrentDirectory(std::string windowsPath);

    // Host places outside the machine's drives that this process may write (platform/HostAccess.h): the
    // real host path of each, and whether everything below it is meant (a folder) or only the file and
    // the files written beside it.
    struct HostAllowance {
        std::string landing;
        bool folder = false;
    };
    void allowHostWrites(HostAllowance allowance);
    void withdrawHostAllowances();
    std::vector<HostAllowance> hostAllowances() const;

    // What the implementation keeps to map paths fast (folder listings and resolved folders), for this
    // process; safe from several threads.
    PathCache& pathCache() const { return *pathCache_; }

private:
    friend class ScopedCurrentMachine;
    Machine(std::string root, std::string userName);
    uint32_t create(unsigned userId);
    // Makes `machine` current and gives the one before (null when none was opened yet).
    static std::shared_ptr<Machine> exchangeCurrent(std::shared_ptr<Machine> machine);

    std::string root_;
    std::string userName_;
    std::string userSid_;
    MachineSettings settings_;
    std::shared_ptr<RegistryStore> registry_;
    int64_t registryProcess_ = 0; // the process that opened registry_

    mutable std::mutex stateLock_; // guards the current folder and the allowances
    std::optional<std::string> currentDirectory_;
    std::vector<HostAllowance> hostAllowances_;
    std::unique_ptr<PathCache> pathCache_;
};

// Makes a machine current for the lifetime of the object, then restores the machine and the value of
// TARVO_INSTALLER_MACHINE that were there before.
class ScopedCurrentMachine {
public:
    explicit ScopedCurrentMachine(std::shared_ptr<Machine> machine);
    ~ScopedCurrentMachine();
    ScopedCurrentMachine(const ScopedCurrentMachine&) = delete;
    ScopedCurrentMachine& operator=(const ScopedCurrentMachine&) = delete;

private:
    std::shared_ptr<Machine> previous_;
    std::optional<std::string> previousVariable_;
};

} // namespace Platform
