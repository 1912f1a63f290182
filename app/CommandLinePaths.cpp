#include "app/CommandLinePaths.h"

#include "app/CommandLineArguments.h"
#include "core/PConsole.h"
#include "platform/HostAccess.h"

namespace {

void allow(uint32_t (*allowPlace)(std::string_view), const char* path, PConsole* log) {
    if (!*path)
        return;
    if (const uint32_t error = allowPlace(path); error != 0 && log)
        log->print("WARNING: The installer may not write %s (error %u)", path, error);
}

} // namespace

void allowCommandLinePaths(const CommandLineArguments& arguments, PConsole* log) {
    if (arguments.hasConfigFile)
        allow(Platform::allowHostFile, arguments.configFile, log);
    if (arguments.hasBinFile)
        allow(Platform::allowHostFile, arguments.binFile, log);
    if (arguments.hasUnpackDir)
        allow(Platform::allowHostFolder, arguments.unpackDir, log);
}
