#include "platform/posix/Confinement.h"
#include "platform/posix/ServiceFault.h"

#include "platform/DebugOutput.h"
#include "platform/ErrorCodes.h"
#include "platform/Paths.h"
#include "platform/posix/Drives.h"
#include "platform/posix/Errno.h"
#include "platform/posix/HostPath.h"
#include "platform/posix/PathCache.h"

#include <cerrno>
#include <climits>
#include <deque>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Platform {

namespace {

// As the host's own limit on links followed in one path.
constexpr int kMaximumLinks = 40;

std::deque<std::string> componentsOf(std::string_view path) {
    std::deque<std::string> components;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos)
            slash = path.size();
        if (slash > start)
            components.emplace_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return components;
}

uint32_t readLinkText(const std::string& link, std::string& textOut) {
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return errorFromErrno(errno);
        if (static_cast<size_t>(length) < buffer.size()) {
            textOut.assign(buffer.data(), static_cast<size_t>(length));
            return kErrorSuccess;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The folders that the machine's drives stand for, resolved, when they lie below its root (and outside
// its own bookkeeping: the drive links and the devices): the only places an installation writes.
std::vector<std::string> findMachineDrives(const Machine& machine) {
    const std::string& root = machine.root();
    std::vector<std::string> candidates{root + "/unc"};
    for (char drive = 'a'; drive <= 'z'; ++drive)
        if (std::optional<std::string> target = driveTarget(machine, drive))
            candidates.push_back(*target);
    std::vector<std::string> drives;
    for (const std::string& candidate : candidates) {
        std::string landing;
        if (resolveLanding(candidate, true, landing) != kErrorSuccess)
            continue;
        if (landing == root || !hostPathIsWithin(landing, root) ||
            hostPathIsWithin(landing, machine.dosDevicesPath()) || hostPathIsWithin(landing, root + "/devices"))
            continue;
        drives.push_back(std::move(landing));
    }
    return drives;
}

std::vector<std::string> machineDrives(const Machine& machine) {
    return machine.pathCache().drives(machine.dosDevicesPath(), [&machine] { return findMachineDrives(machine); });
}

// Where `host` lands, from the resolved folder that holds it where the cache knows it. A folder proven to
// lie inside the machine is trusted while its path still leads to the same folder (identity looked at on
// every write), so a folder replaced by a link, by this process or another, is proven again at the next
// write below it. A replacement by another process between that look and the write itself is beyond a
// check by path; the cache is this process's own, as every path service of the machine is.
uint32_t landingOf(const Machine& machine, const std::string& host, bool followLast, std::string& landingOut) {
    std::optional<std::string> folder =
        host == "/" ? std::nullopt : machine.pathCache().resolvedFolder(hostParentDirectory(host));
    if (!folder)
        return resolveLanding(host, followLast, landingOut);
    // Only a link at the end that is to be followed lands elsewhere than in its folder.
    struct stat status {};
    if (const int error = followLast ? PathCache::Look::entryStatus(host, status) : ENOENT; error == 0) {
        if (S_ISLNK(status.st_mode))
            return resolveLanding(host, followLast, landingOut);
    } else if (error != ENOENT) {
        return errorFromErrno(error);
    }
    // A name the host would refuse is refused here as the host refuses it, looked at or not.
    if (hostFileName(host).size() > NAME_MAX)
        return kErrorFileNameExcedRange;
    landingOut = joinHostPath(*folder, hostFileName(host));
    return landingOut.size() >= PATH_MAX ? kErrorFileNameExcedRange : kErrorSuccess;
}

bool isAllowed(const Machine& machine, const std::string& landing) {
    for (const Machine::HostAllowance& allowance : machine.hostAllowances()) {
        if (allowance.folder ? hostPathIsWithin(landing, allowance.landing) : landing == allowance.landing)
            return true;
        // A file is written beside itself first ("setup.cfg.partial") and renamed into place.
        if (!allowance.folder && hostParentDirectory(landing) == hostParentDirectory(allowance.landing)) {
            std::string_view name = hostFileName(landing);
            std::string_view allowed = hostFileName(allowance.landing);
            if (name.size() > allowed.size() + 1 && name.substr(0, allowed.size()) == allowed &&
                name[allowed.size()] == '.')
                return true;
        }
    }
    return false;
}

// ERROR_INVALID_NAME when a component below the path's drive or share is a device name.
uint32_t holdsDeviceName(const Machine& machine, std::string_view windowsPath) {
    std::string full;
    if (uint32_t error = fullWindowsPath(machine, windowsPath, full); error != kErrorSuccess)
        return error;
    size_t start = full.rfind("\\\\", 0) == 0 ? full.find('\\', full.find('\\', 2) + 1) : full.find('\\');
    while (start != std::string::npos && start < full.size()) {
        size_t end = full.find('\\', start + 1);
        std::string_view component =
            std::string_view(full).substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        if (isReservedDeviceName(component))
            return kErrorInvalidName;
        start = end;
    }
    return kErrorSuccess;
}

} // namespace

bool isReservedDeviceName(std::string_view name) {
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    std::string upper;
    for (char c : base)
        upper += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL")
        return true;
    return upper.size() == 4 && (upper.rfind("COM", 0) == 0 || upper.rfind("LPT", 0) == 0) && upper[3] >= '1' &&
           upper[3] <= '9';
}

uint32_t resolveLanding(const std::string& host, bool followLast, std::string& landingOut) {
    std::deque<std::string> pending = componentsOf(host);
    std::string resolved = "/";
    bool missing = false;
    int links = 0;
    while (!pending.empty()) {
        std::string component = std::move(pending.front());
        pending.pop_front();
        if (component == ".")
            continue;
        if (component == "..") {
            // `resolved` holds no link, so its parent is the real one.
            resolved = hostParentDirectory(resolved);
            continue;
        }
        std::string candidate = joinHostPath(resolved, component);
        if (missing) {
            resolved = std::move(candidate);
            continue;
        }
        struct stat status {};
        if (::lstat(candidate.c_str(), &status) != 0) {
            if (errno != ENOENT && errno != ENOTDIR)
                return errorFromErrno(errno);
            missing = true; // nothing below a missing entry exists
            resolved = std::move(candidate);
            continue;
        }
        if (!S_ISLNK(status.st_mode) || (pending.empty() && !followLast)) {
            resolved = std::move(candidate);
            continue;
        }
        if (++links > kMaximumLinks)
            return kErrorCantResolveFileName;
        std::string text;
        if (uint32_t error = readLinkText(candidate, text); error != kErrorSuccess)
            return error;
        if (!text.empty() && text.front() == '/')
            resolved = "/";
        std::deque<std::string> target = componentsOf(text);
        pending.insert(pending.begin(), target.begin(), target.end());
    }
    if (resolved.size() >= PATH_MAX)
        return kErrorFileNameExcedRange;
    landingOut = std::move(resolved);
    return kErrorSuccess;
}

uint32_t confineWrite(const Machine& machine, std::string_view windowsPath, const std::string& host,
                      WriteTarget target) {
    passChange(&machine);
    if (uint32_t error = holdsDeviceName(machine, windowsPath); error != kErrorSuccess)
        return error;
    std::string landing;
    if (uint32_t error = landingOf(machine, host, target == WriteTarget::Contents, landing); error != kErrorSuccess)
        return error;
    for (const std::string& drive : machineDrives(machine))
        if (hostPathIsWithin(landing, drive))
            return kErrorSuccess;
    if (isAllowed(machine, landing))
        return kErrorSuccess;
    debugOutput("Access denied: " + std::string(windowsPath) + " lies outside the machine (it would land at " +
                landing + ")\n");
    return kErrorAccessDenied;
}

uint32_t mapPathForWriting(std::string_view windowsPath, WriteTarget target, MappedPath& mappedOut) {
    PathCache::Look look;
    if (uint32_t error = mapPath(windowsPath, mappedOut); error != kErrorSuccess)
        return error;
    return confineWrite(*mappedOut.machine, windowsPath, mappedOut.host, target);
}

} // namespace Platform
