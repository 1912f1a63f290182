#include "platform/Machine.h"

#include "platform/DebugOutput.h"
#include "platform/Environment.h"
#include "platform/ErrorCodes.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/posix/Confinement.h"
#include "platform/posix/Errno.h"
#include "platform/posix/HostPath.h"
#include "platform/posix/PathCache.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <pthread.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Platform {

namespace {

constexpr const char* kMachineVariable = "TARVO_INSTALLER_MACHINE";

struct FolderPlace {
    StandardFolder folder;
    bool belowUserProfile;
    const char* path; // below C:\ or below the user's profile
};

constexpr FolderPlace kFolderPlaces[] = {
    {StandardFolder::ProgramFiles, false, "Program Files"},
    {StandardFolder::ProgramFilesCommon, false, "Program Files\\Common Files"},
    {StandardFolder::ProgramData, false, "ProgramData"},
    {StandardFolder::Windows, false, "Windows"},
    {StandardFolder::Users, false, "Users"},
    {StandardFolder::UserProfile, true, ""},
    {StandardFolder::RoamingAppData, true, "AppData\\Roaming"},
    {StandardFolder::LocalAppData, true, "AppData\\Local"},
    {StandardFolder::Temp, true, "AppData\\Local\\Temp"},
    {StandardFolder::Documents, true, "Documents"},
    {StandardFolder::PublicProfile, false, "Users\\Public"},
    {StandardFolder::CommonDocuments, false, "Users\\Public\\Documents"},
    {StandardFolder::Desktop, true, "Desktop"},
    {StandardFolder::StartMenu, true, "AppData\\Roaming\\Microsoft\\Windows\\Start Menu"},
    {StandardFolder::Programs, true, "AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"},
    {StandardFolder::CommonDesktop, false, "Users\\Public\\Desktop"},
    {StandardFolder::CommonStartMenu, false, "ProgramData\\Microsoft\\Windows\\Start Menu"},
    {StandardFolder::CommonPrograms, false, "ProgramData\\Microsoft\\Windows\\Start Menu\\Programs"},
};

std::mutex& currentLock() {
    static std::mutex lock;
    return lock;
}

std::shared_ptr<Machine>& currentSlot() {
    static std::shared_ptr<Machine> machine;
    return machine;
}

// Registry stores are opened under one lock for the whole process. fork() takes it first, so that a child
// never starts with the lock held by a thread it does not have.
std::mutex& registryLock() {
    static std::mutex lock;
    static const bool forkHandlersSet = [] {
        return ::pthread_atfork([] { lock.lock(); }, [] { lock.unlock(); }, [] { lock.unlock(); }) == 0;
    }();
    static_cast<void>(forkHandlersSet);
    return lock;
}

// A store that a child process inherited through fork() is never closed there: closing it would act on the
// parent's connection (its locks and its write-ahead log). It is kept, unused, until the child ends.
void keepInheritedStore(RegistryStore* store) {
    static std::mutex lock;
    static auto* inherited = new std::vector<RegistryStore*>(); // reachable for the life of the process
    std::lock_guard guard(lock);
    inherited->push_back(store);
}

std::shared_ptr<RegistryStore> ownedByThisProcess(std::unique_ptr<RegistryStore> store) {
    const pid_t opener = ::getpid();
    return std::shared_ptr<RegistryStore>(store.release(), [opener](RegistryStore* opened) {
        if (::getpid() == opener)
            delete opened;
        else
            keepInheritedStore(opened);
    });
}

struct HostUser {
    std::string name;
    std::string home;
};

HostUser hostUser() {
    HostUser user;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        user.name = found->pw_name ? found->pw_name : "";
        user.home = found->pw_dir ? found->pw_dir : "";
    }
    if (user.name.empty())
        user.name = getEnvironmentVariable("USER").value_or("");
    return user;
}

// A user name as Windows accepts it in a folder name.
std::string windowsUserName(std::string name) {
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos)
            c = '_';
    if (name.empty() || name == "." || name == "..")
        return "user";
    return name;
}

uint64_t fnv1a(std::string_view text, uint64_t seed) {
    uint64_t hash = 0xcbf29ce484222325ULL ^ seed;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// Three sub-authorities derived from the root, so that two processes creating one machine at once agree.
std::string newMachineSid(std::string_view root) {
    std::string sid = "S-1-5-21";
    for (uint64_t seed : {1ULL, 2ULL, 3ULL})
        sid.append(1, '-').append(std::to_string(static_cast<uint32_t>(fnv1a(root, seed) >> 16)));
    return sid;
}

uint32_t ensureLink(const std::string& linkPath, const char* target) {
    struct stat status {};
    if (::lstat(linkPath.c_str(), &status) == 0)
        return kErrorSuccess;
    if (::symlink(target, linkPath.c_str()) != 0 && errno != EEXIST)
        return pathErrorFromErrno(errno, linkPath);
    return kErrorSuccess;
}

} // namespace

Machine::Machine(std::string root, std::string userName)
    : root_(std::move(root)), userName_(std::move(userName)), settings_(root_ + "/machine.settings"),
      pathCache_(std::make_unique<PathCache>()) {}

Machine::~Machine() = default;

uint32_t Machine::open(std::string_view hostRoot, std::shared_ptr<Machine>& machineOut) {
    if (hostRoot.empty())
        return kErrorInvalidParameter;
    std::string root = normalHostPath(hostRoot);
    if (uint32_t error = createHostDirectories(root); error != kErrorSuccess)
        return error;
    std::vector<char> canonical(PATH_MAX + 1);
    if (::realpath(root.c_str(), canonical.data()) == nullptr)
        return pathErrorFromErrno(errno, root);
    std::shared_ptr<Machine> machine(new Machine(canonical.data(), windowsUserName(hostUser().name)));
    if (uint32_t error = machine->create(static_cast<unsigned>(::geteuid())); error != kErrorSuccess)
        return error;
    machineOut = std::move(machine);
    return kErrorSuccess;
}

uint32_t Machine::create(unsigned userId) {
    for (const char* folder : {"dosdevices", "drive_c"})
        if (uint32_t error = createHostDirectories(root_ + "/" + folder); error != kErrorSuccess)
            return error;
    if (uint32_t error = ensureLink(dosDevicesPath() + "/c:", "../drive_c"); error != kErrorSuccess)
        return error;
    if (uint32_t error = ensureLink(dosDevicesPath() + "/z:", "/"); error != kErrorSuccess)
        return error;

    std::optional<std::string> machineSid = settings_.get(MachineSetting::kMachineSid);
    if (!machineSid) {
        machineSid = newMachineSid(root_);
        if (uint32_t error = settings_.set(MachineSetting::kMachineSid, *machineSid); error != kErrorSuccess)
            return error;
    }
    userSid_ = *machineSid + "-" + std::to_string(1000 + userId);

    for (const FolderPlace& place : kFolderPlaces) {
        std::string host;
        if (uint32_t error = toHost(*this, folder(place.folder), host); error != kErrorSuccess)
            return error;
        // A standard folder that an installation replaced by a link that leads out is not filled through it.
        if (confineWrite(*this, folder(place.folder), host, WriteTarget::Entry) != kErrorSuccess)
            continue;
        if (uint32_t error = createHostDirectories(host); error != kErrorSuccess)
            return error;
    }
    return kErrorSuccess;
}

std::string Machine::folder(StandardFolder which) const {
    for (const FolderPlace& place : kFolderPlaces) {
        if (place.folder != which)
            continue;
        std::string path = place.belowUserProfile ? "C:\\Users\\" + userName_ : std::string("C:");
        if (*place.path)
            path += std::string("\\") + place.path;
        return path;
    }
    return "C:";
}

uint32_t Machine::registry(std::shared_ptr<RegistryStore>& storeOut) {
    std::lock_guard guard(registryLock());
    const int64_t process = ::getpid();
    if (registry_ && registryProcess_ != process)
        registry_.reset();
    if (!registry_) {
        std::unique_ptr<RegistryStore> store;
        const RegistryUser user{userSid_, folder(StandardFolder::UserProfile)};
        if (uint32_t error = RegistryStore::open(databasePath(), user, store); error != kErrorSuccess)
            return error;
        registry_ = ownedByThisProcess(std::move(store));
        registryProcess_ = process;
    }
    storeOut = registry_;
    return kErrorSuccess;
}

std::string Machine::defaultRoot() {
    if (std::optional<std::string> named = getEnvironmentVariable(kMachineVariable); named && !named->empty())
        return normalHostPath(*named);
    std::optional<std::string> dataHome = getEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome && !dataHome->empty() && dataHome->front() == '/')
        return normalHostPath(*dataHome + "/tarvo-installer/machine");
    std::optional<std::string> home = getEnvironmentVariable("HOME");
    if (!home || home->empty())
        home = hostUser().home;
    return normalHostPath(*home + "/.local/share/tarvo-installer/machine");
}

std::shared_ptr<Machine> Machine::current() {
    std::lock_guard guard(currentLock());
    std::shared_ptr<Machine>& slot = currentSlot();
    if (!slot) {
        std::string root = defaultRoot();
        std::shared_ptr<Machine> machine;
        if (uint32_t error = open(root, machine); error != kErrorSuccess)
            debugOutput("The machine " + root + " cannot be opened: error " + std::to_string(error) + "\n");
        else
            slot = std::move(machine);
    }
    return slot;
}

std::shared_ptr<Machine> Machine::exchangeCurrent(std::shared_ptr<Machine> machine) {
    std::lock_guard guard(currentLock());
    if (machine)
        setEnvironmentVariable(kMachineVariable, machine->root());
    std::swap(currentSlot(), machine);
    return machine;
}

void Machine::setCurrent(std::shared_ptr<Machine> machine) {
    exchangeCurrent(std::move(machine));
}

uint32_t Machine::lockPath(std::string_view windowsPath) {
    std::string host;
    if (uint32_t error = toHost(*this, windowsPath, host); error != kErrorSuccess)
        return error;
    return settings_.add(MachineSetting::kLockedPath, host);
}

uint32_t Machine::unlockPath(std::string_view windowsPath) {
    std::string host;
    if (uint32_t error = toHost(*this, windowsPath, host); error != kErrorSuccess)
        return error;
    return settings_.removeValue(MachineSetting::kLockedPath, host);
}

bool Machine::isHostPathLocked(std::string_view hostPath) const {
    std::vector<std::string> locked = settings_.getAll(MachineSetting::kLockedPath);
    return std::find(locked.begin(), locked.end(), hostPath) != locked.end();
}

std::string Machine::currentDirectory() const {
    {
        std::lock_guard guard(stateLock_);
        if (currentDirectory_)
            return *currentDirectory_;
    }
    std::string host = hostCurrentDirectory();
    std::string windows;
    if (!host.empty() && fromHost(*this, host, windows) == kErrorSuccess && windows.size() >= 2 &&
        windows[1] == ':' && windows[0] != 'Z')
        return windows;
    return folder(StandardFolder::UserProfile);
}

void Machine::setCurrentDirectory(std::string windowsPath) {
    std::lock_guard guard(stateLock_);
    currentDirectory_ = std::move(windowsPath);
}

void Machine::allowHostWrites(HostAllowance allowance) {
    std::lock_guard guard(stateLock_);
    hostAllowances_.push_back(std::move(allowance));
}

void Machine::withdrawHostAllowances() {
    std::lock_guard guard(stateLock_);
    hostAllowances_.clear();
}

std::vector<Machine::HostAllowance> Machine::hostAllowances() const {
    std::lock_guard guard(stateLock_);
    return hostAllowances_;
}

ScopedCurrentMachine::ScopedCurrentMachine(std::shared_ptr<Machine> machine)
    : previousVariable_(getEnvironmentVariable(kMachineVariable)) {
    previous_ = Machine::exchangeCurrent(std::move(machine));
}

ScopedCurrentMachine::~ScopedCurrentMachine() {
    Machine::exchangeCurrent(std::move(previous_));
    setEnvironmentVariable(kMachineVariable, previousVariable_.value_or(""));
}

} // namespace Platform
