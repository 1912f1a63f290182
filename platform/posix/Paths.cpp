#include "platform/Paths.h"

#include "platform/ErrorCodes.h"
#include "platform/Machine.h"
#include "platform/posix/Drives.h"
#include "platform/FileNameCase.h"
#include "platform/posix/HostPath.h"
#include "platform/posix/PathCache.h"

#include <cerrno>
#include <dirent.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Platform {

namespace {

// The longest path Windows takes (in the "\\?\" form); the host refuses far shorter ones.
constexpr size_t kMaximumPathLength = 32767;

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isValidComponent(std::string_view component) {
    for (char c : component)
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view("<>:\"|?*").find(c) != std::string_view::npos)
            return false;
    return true;
}

std::vector<std::string_view> splitAtSeparators(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isSeparator(text[i]))
            continue;
        if (i > start)
            parts.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    return parts;
}

// A full Windows path: a drive or a UNC share, and the components below it ("." and ".." resolved).
struct WindowsPath {
    bool unc = false;
    char drive = 0; // lower case
    std::string server;
    std::string share;
    std::vector<std::string> components;

    std::string text() const {
        std::string path =
            unc ? "\\\\" + server + "\\" + share : std::string(1, static_cast<char>(drive - 'a' + 'A')) + ":";
        for (const std::string& component : components)
            path += "\\" + component;
        if (!unc && components.empty())
            path += "\\";
        return path;
    }
};

uint32_t appendComponents(WindowsPath& path, std::string_view rest) {
    for (std::string_view component : splitAtSeparators(rest)) {
        if (!isValidComponent(component))
            return kErrorInvalidName;
        if (component == ".")
            continue;
        if (component == "..") {
            if (!path.components.empty())
                path.components.pop_back();
            continue;
        }
        path.components.emplace_back(component);
    }
    return kErrorSuccess;
}

uint32_t parseAbsolute(std::string_view path, WindowsPath& out);

// The emulated process's current folder: relative paths never start from the host's.
uint32_t currentDirectory(const Machine& machine, WindowsPath& out) {
    return parseAbsolute(machine.currentDirectory(), out);
}

uint32_t parseUnc(std::string_view afterSeparators, WindowsPath& out) {
    std::vector<std::string_view> parts = splitAtSeparators(afterSeparators);
    if (parts.size() < 2)
        return kErrorBadPathname;
    if (!isValidComponent(parts[0]) || !isValidComponent(parts[1]) || parts[0] == "." || parts[0] == ".." ||
        parts[1] == "." || parts[1] == "..")
        return kErrorInvalidName;
    out = WindowsPath{};
    out.unc = true;
    out.server = std::string(parts[0]);
    out.share = std::string(parts[1]);
    size_t shareEnd = static_cast<size_t>(parts[1].data() + parts[1].size() - afterSeparators.data());
    return appendComponents(out, afterSeparators.substr(shareEnd));
}

// Parses any path; `machine` gives the current directory for a relative one (none: refused).
uint32_t parse(const Machine* machine, std::string_view path, WindowsPath& out) {
    if (path.find('\0') != std::string_view::npos)
        return kErrorInvalidName;
    if (path.empty())
        return kErrorPathNotFound;
    if (path.size() > kMaximumPathLength)
        return kErrorFileNameExcedRange;
    std::string unprefixed;
    if (path.size() >= 4 && isSeparator(path[0]) && isSeparator(path[1]) &&
        (path[2] == '?' || path[2] == '.') && isSeparator(path[3])) {
        std::string_view rest = path.substr(4);
        if (rest.size() >= 4 && lowerAscii(rest[0]) == 'u' && lowerAscii(rest[1]) == 'n' &&
            lowerAscii(rest[2]) == 'c' && isSeparator(rest[3]))
            return parseUnc(rest.substr(4), out);
        if (rest.size() < 2 || !isAsciiLetter(rest[0]) || rest[1] != ':' ||
            (rest.size() > 2 && !isSeparator(rest[2])))
            return kErrorBadPathname;
        unprefixed = std::string(rest);
        if (unprefixed.size() == 2)
            unprefixed += '\\';
        path = unprefixed;
    }
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]))
        return parseUnc(path.substr(2), out);

    std::string_view rest = path;
    if (path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':') {
        char drive = lowerAscii(path[0]);
        rest = path.substr(2);
        bool driveRelative = rest.empty() || !isSeparator(rest[0]);
        out = WindowsPath{};
        if (driveRelative && machine) {
            WindowsPath current;
            if (currentDirectory(*machine, current) == kErrorSuccess && !current.unc &&
                current.drive == drive)
                out = current;
        }
        out.drive = drive;
    } else if (isSeparator(path[0])) {
        out = WindowsPath{};
        out.drive = 'z';
    } else {
        if (!machine)
            return kErrorPathNotFound;
        if (uint32_t error = currentDirectory(*machine, out); error != kErrorSuccess)
            return error;
    }
    return appendComponents(out, rest);
}

uint32_t parseAbsolute(std::string_view path, WindowsPath& out) {
    return parse(nullptr, path, out);
}

} // namespace

namespace {

std::optional<std::string> readDriveTarget(const Machine& machine, char drive) {
    std::string link = machine.dosDevicesPath() + "/" + std::string(1, drive) + ":";
    // Drives are links but for a folder put there by hand: the link is read first.
    std::vector<char> target(4096);
    ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
    if (length < 0) {
        struct stat status {};
        if (errno == EINVAL && ::lstat(link.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            return link;
        return std::nullopt;
    }
    if (length == 0 || static_cast<size_t>(length) >= target.size())
        return std::nullopt;
    std::string_view text(target.data(), static_cast<size_t>(length));
    return text.front() == '/' ? normalHostPath(text)
                               : normalHostPath(joinHostPath(machine.dosDevicesPath(), text));
}

} // namespace

std::optional<std::string> driveTarget(const Machine& machine, char drive) {
    return machine.pathCache().driveTarget(machine.dosDevicesPath(), drive,
                                           [&machine, drive] { return readDriveTarget(machine, drive); });
}

namespace {

// The key of a Windows folder prefix in the path cache: the host folder it starts from and its first
// `count` components folded, each after its length.
std::string prefixKey(const std::string& base, const std::vector<std::string>& components, size_t count) {
    std::string key = base;
    for (size_t i = 0; i < count; ++i) {
        std::u32string folded = foldFileName(components[i]);
        key += '\0' + std::to_string(folded.size()) + ':';
        key.append(reinterpret_cast<const char*>(folded.data()), folded.size() * sizeof(char32_t));
    }
    return key;
}

// `components` below the host folder `host`, each taken as it exists there in whatever case; past the
// first that does not exist, as they are written. The folder that holds the last one is remembered, so
// that the next path into it costs one look.
std::string followExistingCase(const Machine& machine, std::string host, const std::vector<std::string>& components) {
    PathCache& cache = machine.pathCache();
    const size_t folders = components.empty() ? 0 : components.size() - 1;
    const std::string key = folders > 0 ? prefixKey(host, components, folders) : std::string();
    size_t next = 0;
    if (folders > 0) {
        if (std::optional<std::string> known = cache.mappedFolder(key)) {
            host = std::move(*known);
            next = folders;
        }
    }
    bool matching = true;
    for (size_t i = next; i < components.size(); ++i) {
        if (matching) {
            if (std::optional<std::string> name = cache.existingName(host, components[i])) {
                host = joinHostPath(host, *name);
                if (i + 1 == folders)
                    cache.rememberMappedFolder(key, host);
                continue;
            }
            matching = false; // nothing below a missing folder exists
        }
        host = joinHostPath(host, components[i]);
    }
    return host;
}

std::string windowsTail(std::string_view host, size_t prefixLength) {
    std::string tail;
    for (std::string_view component : splitAtSeparators(host.substr(prefixLength))) {
        if (!tail.empty())
            tail += '\\';
        tail.append(component);
    }
    return tail;
}

} // namespace

uint32_t toHost(const Machine& machine, std::string_view windowsPath, std::string& hostPathOut) {
    PathCache::Look look;
    WindowsPath path;
    if (uint32_t error = parse(&machine, windowsPath, path); error != kErrorSuccess)
        return error;
    if (path.unc) {
        std::vector<std::string> components{path.server, path.share};
        components.insert(components.end(), path.components.begin(), path.components.end());
        hostPathOut = followExistingCase(machine, machine.root() + "/unc", components);
        return kErrorSuccess;
    }
    std::optional<std::string> target = driveTarget(machine, path.drive);
    if (!target)
        return kErrorPathNotFound;
    hostPathOut = followExistingCase(machine, *target, path.components);
    return kErrorSuccess;
}

std::optional<std::string> driveFolderOf(const Machine& machine, std::string_view windowsPath) {
    WindowsPath path;
    if (parse(&machine, windowsPath, path) != kErrorSuccess)
        return std::nullopt;
    return path.unc ? machine.root() + "/unc" : driveTarget(machine, path.drive);
}

uint32_t fromHost(const Machine& machine, std::string_view hostPath, std::string& windowsPathOut) {
    if (hostPath.find('\0') != std::string_view::npos)
        return kErrorInvalidName;
    if (hostPath.empty())
        return kErrorPathNotFound;
    std::string normal = normalHostPath(hostPath);
    std::string best;
    size_t bestLength = 0;
    bool found = false;

    std::string uncRoot = machine.root() + "/unc";
    if (hostPathIsWithin(normal, uncRoot) &&
        splitAtSeparators(std::string_view(normal).substr(uncRoot.size())).size() >= 2) {
        best = "\\\\" + windowsTail(normal, uncRoot.size());
        bestLength = uncRoot.size();
        found = true;
    }
    if (DIR* devices = ::opendir(machine.dosDevicesPath().c_str())) {
        char bestDrive = 0;
        while (dirent* entry = ::readdir(devices)) {
            std::string_view name = entry->d_name;
            if (name.size() != 2 || !isAsciiLetter(name[0]) || name[1] != ':')
                continue;
            char drive = lowerAscii(name[0]);
            std::optional<std::string> target = driveTarget(machine, drive);
            if (!target || !hostPathIsWithin(normal, *target))
                continue;
            bool longer =
                !found || target->size() > bestLength || (target->size() == bestLength && drive < bestDrive);
            if (!longer)
                continue;
            best = std::string(1, static_cast<char>(drive - 'a' + 'A')) + ":\\" +
                   windowsTail(normal, target->size());
            bestLength = target->size();
            bestDrive = drive;
            found = true;
        }
        ::closedir(devices);
    }
    if (!found)
        return kErrorPathNotFound;
    windowsPathOut = std::move(best);
    return kErrorSuccess;
}

uint32_t fullWindowsPath(const Machine& machine, std::string_view windowsPath, std::string& fullPathOut) {
    WindowsPath path;
    if (uint32_t error = parse(&machine, windowsPath, path); error != kErrorSuccess)
        return error;
    fullPathOut = path.text();
    return kErrorSuccess;
}

uint32_t toHost(std::string_view windowsPath, std::string& hostPathOut) {
    std::shared_ptr<Machine> machine = Machine::current();
    return machine ? toHost(*machine, windowsPath, hostPathOut) : kErrorNotReady;
}

uint32_t fromHost(std::string_view hostPath, std::string& windowsPathOut) {
    std::shared_ptr<Machine> machine = Machine::current();
    return machine ? fromHost(*machine, hostPath, windowsPathOut) : kErrorNotReady;
}

uint32_t fullWindowsPath(std::string_view windowsPath, std::string& fullPathOut) {
    std::shared_ptr<Machine> machine = Machine::current();
    return machine ? fullWindowsPath(*machine, windowsPath, fullPathOut) : kErrorNotReady;
}

} // namespace Platform
