#include "core/CommandLinePath.h"

#include <algorithm>

#include "core/PString.h"
#include "core/SystemUtilsPaths.h"
#include "platform/HostAccess.h"

namespace KUtils {

namespace {

bool isRelative(const std::string& path) {
    return !path.empty() && path[0] != '\\' && !isAbsolutePath(path.c_str());
}

} // namespace

std::string commandLinePath(const char* value) {
    std::string path = value ? value : "";
    if (!path.empty() && path[0] == '/')
        path = "Z:" + path;
    std::replace(path.begin(), path.end(), '/', '\\');
    std::string base;
    if (!isRelative(path) || Platform::getHostCurrentDirectory(base) != 0)
        return path;
    PString* absolute = nullptr;
    makeAbsolutePath(absolute, path.c_str(), base.c_str());
    if (PString::text(absolute))
        path = PString::text(absolute);
    PString::release(absolute);
    return path;
}

} // namespace KUtils
