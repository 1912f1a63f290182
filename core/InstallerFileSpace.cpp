// Free disk space, existing parents, common roots and the temporary folder (InstallerFileUtils.h).
#include "core/InstallerFileUtils.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/SystemUtilsFiles.h"
#include "core/SystemUtilsPaths.h"
#include "core/Utf.h"
#include "platform/ErrorCodes.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace InstallerFileUtils {

namespace {

constexpr size_t kPathLimit = 1559;

std::vector<std::string_view> componentsOf(std::string_view path) {
    std::vector<std::string_view> components;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '\\')
            continue;
        components.push_back(path.substr(start, i - start));
        start = i + 1;
    }
    // A trailing separator closes the last component; it adds none.
    if (!components.empty() && components.back().empty() && path.size() > 1)
        components.pop_back();
    return components;
}

std::string normalized(const PString* path) {
    PString* text = nullptr;
    KUtils::normalizePathString(text, PString::text(path));
    std::string result = PString::text(text) ? PString::text(text) : "";
    PString::release(text);
    return result;
}

} // namespace

PString* findExistingParent(const char* path) {
    if (!path || !*path)
        return nullptr;
    std::string candidate(path, strnlen(path, kPathLimit));
    while (!KUtils::fileExists(candidate.c_str())) {
        const size_t separator = candidate.rfind('\\');
        if (separator == std::string::npos)
            return nullptr;
        std::string parent = candidate.substr(0, separator);
        // "C:" is the current folder of the drive; its root is "C:\".
        if (parent.size() == 2 && parent[1] == ':')
            parent += '\\';
        // A root that does not exist (a drive the machine lacks) has no parent left to try.
        if (parent.empty() || parent.size() >= candidate.size())
            return nullptr;
        candidate = std::move(parent);
    }
    PString* out = nullptr;
    return PString::fromBytes(out, candidate.data(), candidate.size());
}

ErrorRecord* getDiskFreeSpace(ErrorRecord*& error, const char* path, uint64_t& freeBytes) {
    constexpr const char* kSource = "InstallerFileUtils::getDiskFreeSpace";
    PString* parent = findExistingParent(path);
    if (!parent)
        return KUtils::makeError(error, kSource, -1,
                                 "There is no parent directory of the chosen \"%s\" directory that exists",
                                 path ? path : "");
    Platform::DiskSpace space;
    if (Platform::getDiskFreeSpace(PString::text(parent), space) != Platform::kErrorSuccess) {
        KUtils::makeError(error, kSource, -1, "Could not get the free disk space in directory: \"%s\"",
                          PString::text(parent));
        PString::release(parent);
        return error;
    }
    PString::release(parent);
    freeBytes = space.totalFreeBytes;
    return nullptr;
}

PString* getCommonPathRoot(const PString* first, const PString* second) {
    const std::string one = normalized(first);
    const std::string two = normalized(second);
    if (one.empty() || two.empty())
        return nullptr;
    const std::vector<std::string_view> a = componentsOf(one);
    const std::vector<std::string_view> b = componentsOf(two);
    size_t shared = 0;
    while (shared < a.size() && shared < b.size() && Platform::fileNamesEqual(a[shared], b[shared]))
        ++shared;
    const bool network = one.rfind("\\\\", 0) == 0;
    // A network path shares a root only from its share on: "", "", server, share.
    if (shared == 0 || (network && shared < 4))
        return nullptr;
    std::string root;
    for (size_t i = 0; i < shared; ++i) {
        if (i > 0)
            root += '\\';
        root.append(a[i]);
    }
    // The root of a drive, or of the drive a leading separator names, keeps its separator.
    if ((root.size() == 2 && root[1] == ':') || root.empty())
        root += '\\';
    PString* out = nullptr;
    return PString::fromBytes(out, root.data(), root.size());
}

} // namespace InstallerFileUtils

int getTempDirectory(char* buffer, size_t size) {
    if (!buffer || size == 0)
        return 1;
    std::string path;
    if (Platform::getTempDirectory(path) != Platform::kErrorSuccess || path.empty())
        return 1;
    // The system fills a UTF-16 buffer of `size` units; the UTF-8 form must fit `size` bytes as well, for a
    // cut path would name another folder.
    if (KUtils::utf8ToWide(path.c_str(), nullptr, 0) + 1 > size || path.size() + 1 > size)
        return 1;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    KUtils::removeTrailingSeparators(buffer, size);
    return 0;
}
