#include "platform/Shortcuts.h"

#include "platform/ErrorCodes.h"
#include "platform/Paths.h"
#include "platform/posix/Confinement.h"
#include "platform/posix/Errno.h"
#include "platform/posix/FileSupport.h"
#include "platform/posix/HostPath.h"
#include "platform/posix/PathCache.h"
#include "platform/posix/ServiceFault.h"
#include "platform/posix/WriteAll.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace Platform {

namespace {

constexpr std::string_view kLinkSection = "[ShellLink]";
constexpr std::string_view kInternetSection = "[InternetShortcut]";
// Shortcut files are small; a larger one is no shortcut.
constexpr size_t kMaximumShortcutSize = 1 << 20;

bool holdsLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

uint32_t mapForWriting(std::string_view path, MappedPath& mapped) {
    if (path.empty())
        return kErrorInvalidParameter;
    if (uint32_t error = injectedFault(MachineSetting::kShortcutFault))
        return error;
    if (uint32_t error = mapPathForWriting(path, WriteTarget::Entry, mapped))
        return error;
    return mapped.isLocked() ? kErrorSharingViolation : kErrorSuccess;
}


// Written beside the target and renamed into place, so that a failed save leaves the old shortcut.
uint32_t commitFile(const MappedPath& mapped, std::string_view content) {
    PathCache::FolderChange change(mapped.machine->pathCache(), hostParentDirectory(mapped.host));
    const std::string& host = mapped.host;
    static std::atomic<unsigned> saves{0};
    std::string temporary = host + ".save." + std::to_string(::getpid()) + "." + std::to_string(++saves);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return pathErrorFromErrno(errno, temporary);
    uint32_t error = writeAll(fd, content);
    if (::close(fd) != 0 && error == kErrorSuccess)
        error = errorFromErrno(errno);
    if (error == kErrorSuccess && ::rename(temporary.c_str(), host.c_str()) != 0)
        error = errorFromErrno(errno);
    if (error != kErrorSuccess)
        ::unlink(temporary.c_str());
    else
        change.added(hostFileName(host));
    return error;
}

uint32_t readSmallFile(std::string_view path, std::string& contentOut) {
    MappedPath mapped;
    if (uint32_t error = mapPath(path, mapped))
        return error;
    int fd = ::open(mapped.host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return pathErrorFromErrno(errno, mapped.host);
    std::string content;
    char buffer[4096];
    uint32_t error = kErrorSuccess;
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = errorFromErrno(errno);
            break;
        }
        if (got == 0)
            break;
        content.append(buffer, static_cast<size_t>(got));
        if (content.size() > kMaximumShortcutSize) {
            error = kErrorInvalidData;
            break;
        }
    }
    ::close(fd);
    if (error == kErrorSuccess)
        contentOut = std::move(content);
    return error;
}

// The "key=value" lines of one section (keys compared without regard to case); false without the section.
bool readSection(std::string_view content, std::string_view section,
                 std::map<std::string, std::string>& out) {
    bool inSection = false;
    bool found = false;
    while (!content.empty()) {
        size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty() && line.front() == '[') {
            inSection = fileNamesEqual(line, section);
            found = found || inSection;
            continue;
        }
        size_t equals = line.find('=');
        if (!inSection || equals == std::string_view::npos)
            continue;
        std::string key(line.substr(0, equals));
        for (char& c : key)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        out.emplace(std::move(key), std::string(line.substr(equals + 1)));
    }
    return found;
}

std::string valueOf(const std::map<std::string, std::string>& values, const char* key) {
    auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
}

} // namespace

uint32_t saveShellLink(std::string_view path, const ShellLink& link) {
    if (link.target.empty())
        return kErrorInvalidParameter;
    for (const std::string* field :
         {&link.target, &link.arguments, &link.workingDirectory, &link.description, &link.iconPath})
        if (holdsLineBreak(*field))
            return kErrorInvalidParameter;
    MappedPath mapped;
    if (uint32_t error = mapForWriting(path, mapped))
        return error;
    std::string content = std::string(kLinkSection) + "\r\n";
    content += "Target=" + link.target + "\r\n";
    content += "Arguments=" + link.arguments + "\r\n";
    content += "WorkingDirectory=" + link.workingDirectory + "\r\n";
    content += "Description=" + link.description + "\r\n";
    content += "IconPath=" + link.iconPath + "\r\n";
    content += "IconIndex=" + std::to_string(link.iconIndex) + "\r\n";
    content += std::string("RunAsAdministrator=") + (link.runAsAdministrator ? "1" : "0") + "\r\n";
    return commitFile(mapped, content);
}

uint32_t loadShellLink(std::string_view path, ShellLink& linkOut) {
    std::string content;
    if (uint32_t error = readSmallFile(path, content))
        return error;
    std::map<std::string, std::string> values;
    if (!readSection(content, kLinkSection, values) || valueOf(values, "TARGET").empty())
        return kErrorInvalidData;
    ShellLink link;
    link.target = valueOf(values, "TARGET");
    link.arguments = valueOf(values, "ARGUMENTS");
    link.workingDirectory = valueOf(values, "WORKINGDIRECTORY");
    link.description = valueOf(values, "DESCRIPTION");
    link.iconPath = valueOf(values, "ICONPATH");
    std::string index = valueOf(values, "ICONINDEX");
    std::from_chars(index.data(), index.data() + index.size(), link.iconIndex);
    link.runAsAdministrator = valueOf(values, "RUNASADMINISTRATOR") == "1";
    linkOut = std::move(link);
    return kErrorSuccess;
}

uint32_t saveInternetShortcut(std::string_view path, std::string_view url) {
    if (url.empty() || holdsLineBreak(url))
        return kErrorInvalidParameter;
    MappedPath mapped;
    if (uint32_t error = mapForWriting(path, mapped))
        return error;
    return commitFile(mapped, std::string(kInternetSection) + "\r\nURL=" + std::string(url) + "\r\n");
}

uint32_t loadInternetShortcut(std::string_view path, std::string& urlOut) {
    std::string content;
    if (uint32_t error = readSmallFile(path, content))
        return error;
    std::map<std::string, std::string> values;
    if (!readSection(content, kInternetSection, values) || values.find("URL") == values.end())
        return kErrorInvalidData;
    urlOut = valueOf(values, "URL");
    return kErrorSuccess;
}

uint32_t createSymbolicLink(std::string_view linkPath, std::string_view target) {
    if (target.empty())
        return kErrorInvalidParameter;
    MappedPath mapped;
    if (uint32_t error = mapForWriting(linkPath, mapped))
        return error;
    MappedPath mappedTarget;
    if (uint32_t error = mapPath(target, mappedTarget))
        return error;
    int failure = 0;
    {
        PathCache::FolderChange change(mapped.machine->pathCache(), hostParentDirectory(mapped.host));
        failure = ::symlink(mappedTarget.host.c_str(), mapped.host.c_str()) == 0 ? 0 : errno;
        if (failure == 0)
            change.added(hostFileName(mapped.host));
    }
    if (failure != 0)
        return failure == EEXIST ? kErrorAlreadyExists : pathErrorFromErrno(failure, mapped.host);
    mapped.machine->pathCache().forgetStructure(mapped.host);
    return kErrorSuccess;
}

} // namespace Platform
