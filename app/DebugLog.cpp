#include "app/DebugLog.h"

#include <cstdio>
#include <optional>
#include <string>

#include "core/InstallerFileUtils.h"
#include "core/PConsole.h"
#include "core/SystemUtilsPaths.h"
#include "core/TextFunctions.h"
#include "description/DescriptionAttributes.h"
#include "platform/Console.h"
#include "platform/Environment.h"
#include "platform/HostAccess.h"

namespace {
constexpr int32_t kMaxDebugLevel = 4;
} // namespace

int32_t environmentDebugLevel() {
    const std::optional<std::string> value = Platform::getEnvironmentVariable(kDebugEnvironmentVariable);
    if (!value)
        return 0;
    if (equalsNoCase(value->c_str(), "true"))
        return 1;
    return KUtils::strToInt(value->c_str());
}

std::string debugLogFileName(int32_t level, const Platform::LocalTime& time) {
    char name[96];
    if (level >= 3)
        std::snprintf(name, sizeof name, "installer_debug_%d_%02d_%02d_%02d_%02d_%02d.log", time.year, time.month,
                      time.day, time.hour, time.minute, time.second);
    else if (level == 2)
        std::snprintf(name, sizeof name, "installer_debug_%d_%02d_%02d_%02d_%02d.log", time.year, time.month,
                      time.day, time.hour, time.minute);
    else
        std::snprintf(name, sizeof name, "installer_debug.log");
    return name;
}

int32_t openDebugLog(PConsole* log, int32_t commandLineLevel) {
    const int32_t environmentLevel = environmentDebugLevel();
    const int32_t level = commandLineLevel > environmentLevel ? commandLineLevel : environmentLevel;
    if (level < 1)
        return 0;
    char path[1560] = {};
    if (getTempDirectory(path, sizeof path) != 0) {
        Platform::writeConsole(Platform::StandardStream::Output, "ERROR: Failed to obtain temp directory for Installer debug log\n");
    } else if (log) {
        Platform::LocalTime now;
        Platform::getLocalTime(now);
        KUtils::appendPathComponent(path, sizeof path, debugLogFileName(level, now).c_str());
        Platform::allowHostFile(path);  // the temporary folder may lie on the host
        KUtils::ErrorRecord* error = nullptr;
        const char* outcome = log->open(error, path, 0) ? "ERROR: Failed to create installer debug log file:\n\t"
                                                         : "Installer debug log file:\n\t";
        Platform::writeConsole(Platform::StandardStream::Output, std::string(outcome) + path + "\n");
        KUtils::releaseError(error);
    }
    return level > kMaxDebugLevel ? kMaxDebugLevel : level;
}
