#include "platform/posix/HostPath.h"

#include "platform/ErrorCodes.h"
#include "platform/posix/Errno.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Platform {

std::string joinHostPath(std::string_view directory, std::string_view name) {
    std::string joined(directory);
    if (joined.empty() || joined.back() != '/')
        joined += '/';
    size_t start = 0;
    while (start < name.size() && name[start] == '/')
        ++start;
    joined.append(name.substr(start));
    return joined;
}

std::string hostParentDirectory(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return ".";
    while (slash > 0 && path[slash - 1] == '/')
        --slash;
    return slash == 0 ? std::string("/") : std::string(path.substr(0, slash));
}

std::string_view hostFileName(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string hostCurrentDirectory() {
    std::vector<char> buffer(PATH_MAX);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

std::string normalHostPath(std::string_view path) {
    std::string absolute =
        !path.empty() && path.front() == '/' ? std::string(path) : joinHostPath(hostCurrentDirectory(), path);
    std::vector<std::string_view> kept;
    std::string_view rest = absolute;
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view component = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (component.empty() || component == ".")
            continue;
        if (component == "..") {
            if (!kept.empty())
                kept.pop_back();
            continue;
        }
        kept.push_back(component);
    }
    std::string normal;
    for (std::string_view component : kept) {
        normal += '/';
        normal.append(component);
    }
    return normal.empty() ? std::string("/") : normal;
}

bool hostPathIsWithin(std::string_view path, std::string_view directory) {
    if (directory == "/")
        return !path.empty() && path.front() == '/';
    if (path.size() < directory.size() || path.substr(0, directory.size()) != directory)
        return false;
    return path.size() == directory.size() || path[directory.size()] == '/';
}

uint32_t createHostDirectories(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode) ? kErrorSuccess : kErrorAlreadyExists;
    std::string parent = hostParentDirectory(path);
    if (parent != path && parent != "." && parent != "/") {
        if (uint32_t error = createHostDirectories(parent); error != kErrorSuccess)
            return error;
    }
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
        return pathErrorFromErrno(errno, path);
    return kErrorSuccess;
}

} // namespace Platform
