#include "app/CommandLinePaths.h"

#include <algorithm>

#include "app/CommandLineArguments.h"
#include "core/PConsole.h"
#include "core/SystemUtilsPaths.h"
#include "platform/HostAccess.h"

namespace {

bool isRelative(const std::string& path) {
    return !path.empty() && path[0] != '\\' && !KUtils::isAbsolutePath(path.c_str());
}

void allow(uint32_t (*allowPlace)(std::string_view), const char* path, PConsole* log) {
    if (!*path)
        return;
    if (const uint32_t error = allowPlace(path); error != 0 && log)
        log->print("WARNING: The installer may not write %s (error %u)", path, error);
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
    KUtils::makeAbsolutePath(absolute, path.c_str(), base.c_str());
    if (PString::text(absolute))
        path = PString::text(absolute);
    PString::release(absolute);
    return path;
}

void allowCommandLinePaths(const CommandLineArguments& arguments, PConsole* log) {
    if (arguments.hasConfigFile)
        allow(Platform::allowHostFile, arguments.configFile, log);
    if (arguments.hasBinFile)
        allow(Platform::allowHostFile, arguments.binFile, log);
    if (arguments.hasUnpackDir)
        allow(Platform::allowHostFolder, arguments.unpackDir, log);
}
