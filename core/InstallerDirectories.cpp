// Creating folder chains, finding and removing chains that became empty, and deleting files by pattern
// (InstallerFileUtils.h).
#include "core/InstallerFileUtils.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/SystemUtilsFiles.h"
#include "platform/ErrorCodes.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace InstallerFileUtils {

namespace {

constexpr size_t kPathLimit = 1559;
// Attributes that keep a folder from counting as part of an empty chain (read-only, hidden, system,
// device).
constexpr uint32_t kKeepingAttributes =
    Platform::kFileAttributeReadOnly | 0x2 | 0x4 | Platform::kFileAttributeDevice;

std::string backslashed(const char* path) {
    std::string copy(path, strnlen(path, kPathLimit));
    for (char& c : copy)
        if (c == '/')
            c = '\\';
    return copy;
}

// True when the folder holds nothing, or (with `onlyChild`) nothing but that one plain folder.
bool holdsOnly(const std::string& folder, const std::string* onlyChild) {
    std::vector<Platform::DirectoryEntry> entries;
    if (Platform::listDirectory(folder, "*", entries) != Platform::kErrorSuccess)
        return false;
    if (!onlyChild)
        return entries.empty();
    if (entries.size() != 1)
        return false;
    const Platform::DirectoryEntry& entry = entries[0];
    const uint32_t attributes = entry.info.attributes;
    return (attributes & Platform::kFileAttributeDirectory) && !(attributes & kKeepingAttributes) &&
           !(attributes & Platform::kFileAttributeReparsePoint) &&
           Platform::fileNamesEqual(entry.name, *onlyChild);
}

// The folders of the empty chain from `start` upwards, lowest first.
std::vector<std::string> emptyChain(std::string start) {
    std::vector<std::string> chain;
    while (start.size() > 1 && start.back() == '\\')
        start.pop_back();
    std::string folder = start;
    std::string child;
    for (;;) {
        if (!holdsOnly(folder, chain.empty() ? nullptr : &child))
            break;
        const size_t separator = folder.rfind('\\');
        // A drive's root has no parent to climb to and is never part of the chain.
        const bool driveRoot = folder.size() == 3 && folder[1] == ':';
        if (separator == std::string::npos || driveRoot)
            break;
        chain.push_back(folder);
        child = folder.substr(separator + 1);
        folder.resize(separator);
        // The parent of "C:\x" is the root "C:\".
        if (folder.size() == 2 && folder[1] == ':')
            folder += '\\';
        if (folder.empty())
            break;
    }
    return chain;
}

bool isFolderNotLink(const char* path) {
    Platform::FileInfo info;
    if (Platform::getFileInfo(path, info) != Platform::kErrorSuccess)
        return false;
    return (info.attributes & Platform::kFileAttributeDirectory) &&
           !(info.attributes & Platform::kFileAttributeReparsePoint);
}

} // namespace

int createDirectories(const char* path, uint32_t& created) {
    created = 0;
    if (!path)
        return -1;
    const std::string copy(path, strnlen(path, kPathLimit));
    const bool network = copy.rfind("\\\\", 0) == 0;
    bool serverSkipped = false;
    for (size_t i = 3; i < copy.size(); ++i) {
        if (copy[i] != '\\' && copy[i] != '/')
            continue;
        const std::string prefix = copy.substr(0, i + 1);
        if (KUtils::fileExists(prefix.c_str()))
            continue;
        if (network && !serverSkipped) {
            serverSkipped = true;
            continue;
        }
        ErrorRecord* error = nullptr;
        if (KUtils::createPath(error, prefix.c_str())) {
            KUtils::releaseError(error);
            return -1;
        }
        ++created;
    }
    return 0;
}

int createDirectories(const char* path) {
    uint32_t created = 0;
    return createDirectories(path, created);
}

uint32_t missingFolderLevels(const char* path) {
    if (!path)
        return 0;
    const std::string copy(path, strnlen(path, kPathLimit));
    const bool network = copy.rfind("\\\\", 0) == 0;
    bool serverSkipped = false;
    uint32_t missing = 0;
    for (size_t i = 3; i < copy.size(); ++i) {
        if (copy[i] != '\\' && copy[i] != '/')
            continue;
        if (KUtils::fileExists(copy.substr(0, i + 1).c_str()))
            continue;
        if (network && !serverSkipped) {
            serverSkipped = true;
            continue;
        }
        ++missing;
    }
    return missing;
}

int findTopEmptyDirectory(const char* path, char* result, size_t resultSize) {
    if (!path || !*path)
        return 0;
    const std::vector<std::string> chain = emptyChain(backslashed(path));
    const int levels = static_cast<int>(chain.size());
    if (levels >= 1 && result && resultSize >= 1) {
        const std::string& top = chain.back();
        const size_t copied = std::min(top.size(), resultSize - 1);
        std::memcpy(result, top.data(), copied);
        result[copied] = '\0';
    }
    return levels;
}

int removeEmptyDirectories(const char* path) {
    if (!path || !*path)
        return 0;
    const std::vector<std::string> chain = emptyChain(backslashed(path));
    if (chain.empty())
        return 0;
    // Folder by folder from the lowest, each only while it is empty: whatever appeared in the chain since
    // it was examined is left alone.
    for (const std::string& folder : chain)
        if (Platform::removeDirectory(folder) != Platform::kErrorSuccess)
            return 0;
    return static_cast<int>(chain.size());
}

int deleteFiles(const char* directory, const char* pattern, bool removeEmptyDirectories) {
    if (!directory || !pattern || !KUtils::isDirectory(directory))
        return -1;
    const std::string folder = backslashed(directory);
    int count = 0;
    {
        KUtils::DirectoryListing entries((folder + "\\*").c_str());
        for (int32_t i = 0; i < entries.count; ++i) {
            // A link is no folder of this tree: it is never descended into.
            if (isFolderNotLink(entries.get(i)))
                count += std::max(deleteFiles(entries.get(i), pattern, removeEmptyDirectories), 0);
        }
    }
    {
        KUtils::DirectoryListing matches((folder + "\\" + pattern).c_str());
        for (int32_t i = 0; i < matches.count; ++i) {
            removeFile(matches.get(i));
            ++count;
        }
    }
    if (removeEmptyDirectories) {
        KUtils::DirectoryListing left((folder + "\\*").c_str());
        if (left.isEmpty())
            removeDirectory(folder.c_str());
    }
    return count;
}

} // namespace InstallerFileUtils
