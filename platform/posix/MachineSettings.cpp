#include "platform/MachineSettings.h"

#include "platform/ErrorCodes.h"
#include "platform/posix/Errno.h"
#include "platform/posix/PathCache.h"
#include "platform/posix/WriteAll.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

bool isValidName(std::string_view name) {
    return !name.empty() && name.find_first_of("=\r\n") == std::string_view::npos;
}

bool isValidValue(std::string_view value) {
    return value.find_first_of("\r\n") == std::string_view::npos;
}

bool readWholeFile(int fd, std::string& content) {
    char buffer[4096];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        content.append(buffer, static_cast<size_t>(got));
    }
}


bool lookAtFile(const std::string& file, struct stat& statusOut) {
    if (PathCache::Look::entryStatus(file, statusOut) != 0)
        return false;
    return !S_ISLNK(statusOut.st_mode) || ::stat(file.c_str(), &statusOut) == 0;
}

} // namespace

MachineSettings::MachineSettings(std::string hostFile) : hostFile_(std::move(hostFile)) {}

void MachineSettings::refresh() const {
    struct stat status {};
    // Most calls find the file unchanged: one look at it tells, one in a service call of the path layer.
    if (loaded_ && lookAtFile(hostFile_, status) && fileSize_ == status.st_size &&
        fileInode_ == status.st_ino &&
        fileChangedNanoseconds_ == static_cast<int64_t>(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec)
        return;
    int fd = ::open(hostFile_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        entries_.clear();
        loaded_ = true;
        fileSize_ = -1;
        return;
    }
    if (::fstat(fd, &status) != 0) {
        ::close(fd);
        return;
    }
    int64_t changed = static_cast<int64_t>(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
    if (loaded_ && fileSize_ == status.st_size && fileInode_ == status.st_ino &&
        fileChangedNanoseconds_ == changed) {
        ::close(fd);
        return;
    }
    std::string content;
    bool complete = readWholeFile(fd, content);
    ::close(fd);
    if (!complete)
        return;
    Entries entries;
    std::string_view rest = content;
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Values are kept exactly as written: a host path may begin or end with a space.
        size_t equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos || equals == 0)
            continue;
        entries.emplace_back(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
    }
    entries_ = std::move(entries);
    loaded_ = true;
    fileInode_ = status.st_ino;
    fileSize_ = status.st_size;
    fileChangedNanoseconds_ = changed;
}

uint32_t MachineSettings::store(Entries entries) {
    std::string content = "# Settings of this machine, one name=value a line.\n";
    for (const auto& [name, value] : entries)
        content += name + "=" + value + "\n";
    // Written beside the file and renamed into place, so that a reader never sees half a file.
    static std::atomic<unsigned> writes{0};
    std::string temporary = hostFile_ + ".new." + std::to_string(::getpid()) + "." + std::to_string(++writes);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return pathErrorFromErrno(errno, temporary);
    uint32_t error = writeAll(fd, content);
    if (::close(fd) != 0 && error == kErrorSuccess)
        error = errorFromErrno(errno);
    if (error == kErrorSuccess && ::rename(temporary.c_str(), hostFile_.c_str()) != 0)
        error = errorFromErrno(errno);
    if (error != kErrorSuccess) {
        ::unlink(temporary.c_str());
        return error;
    }
    entries_ = std::move(entries);
    loaded_ = false; // the next read takes the new file's identity
    return kErrorSuccess;
}

std::optional<std::string> MachineSettings::get(std::string_view name) const {
    std::lock_guard guard(lock_);
    refresh();
    for (const auto& [entryName, value] : entries_)
        if (entryName == name)
            return value;
    return std::nullopt;
}

std::vector<std::string> MachineSettings::getAll(std::string_view name) const {
    std::lock_guard guard(lock_);
    refresh();
    std::vector<std::string> values;
    for (const auto& [entryName, value] : entries_)
        if (entryName == name)
            values.push_back(value);
    return values;
}

bool MachineSettings::flag(std::string_view name) const {
    std::optional<std::string> value = get(name);
    return value && (*value == "1" || *value == "true" || *value == "yes");
}

uint32_t MachineSettings::set(std::string_view name, std::string_view value) {
    if (!isValidName(name) || !isValidValue(value))
        return kErrorInvalidParameter;
    std::lock_guard guard(lock_);
    refresh();
    Entries entries = entries_;
    auto first =
        std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == name; });
    if (first == entries.end()) {
        entries.emplace_back(std::string(name), std::string(value));
    } else {
        first->second = std::string(value);
        entries.erase(
            std::remove_if(first + 1, entries.end(), [&](const auto& entry) { return entry.first == name; }),
            entries.end());
    }
    return store(std::move(entries));
}

uint32_t MachineSettings::setFlag(std::string_view name, bool on) {
    return on ? set(name, "1") : remove(name);
}

uint32_t MachineSettings::add(std::string_view name, std::string_view value) {
    if (!isValidName(name) || !isValidValue(value))
        return kErrorInvalidParameter;
    std::lock_guard guard(lock_);
    refresh();
    for (const auto& [entryName, entryValue] : entries_)
        if (entryName == name && entryValue == value)
            return kErrorSuccess;
    Entries entries = entries_;
    entries.emplace_back(std::string(name), std::string(value));
    return store(std::move(entries));
}

uint32_t MachineSettings::remove(std::string_view name) {
    if (!isValidName(name))
        return kErrorInvalidParameter;
    std::lock_guard guard(lock_);
    refresh();
    Entries entries = entries_;
    auto removed = std::remove_if(entries.begin(), entries.end(),
                                  [&](const auto& entry) { return entry.first == name; });
    if (removed == entries.end())
        return kErrorSuccess;
    entries.erase(removed, entries.end());
    return store(std::move(entries));
}

uint32_t MachineSettings::removeValue(std::string_view name, std::string_view value) {
    if (!isValidName(name))
        return kErrorInvalidParameter;
    std::lock_guard guard(lock_);
    refresh();
    Entries entries = entries_;
    auto removed = std::remove_if(entries.begin(), entries.end(), [&](const auto& entry) {
        return entry.first == name && entry.second == value;
    });
    if (removed == entries.end())
        return kErrorSuccess;
    entries.erase(removed, entries.end());
    return store(std::move(entries));
}

} // namespace Platform
