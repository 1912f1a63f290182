#include "core/ThreadEnvironment.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/Environment.h"

namespace KUtils {

namespace {

std::optional<std::string> variable(const char* name) {
    std::optional<std::string> value = Platform::getEnvironmentVariable(name);
    if (value && value->empty())
        return std::nullopt;
    return value;
}

// The value read with "%i" when that gives exactly one number.
std::optional<int> scannedNumber(const std::string& text) {
    int number = 0;
    if (std::sscanf(text.c_str(), "%i", &number) != 1)
        return std::nullopt;
    return number;
}

} // namespace

ThreadEnvironment ThreadEnvironment::read() {
    ThreadEnvironment settings;
    if (auto value = variable("KELP_NUM_THREADS"))
        settings.numThreads = std::atoi(value->c_str());
    if (auto value = variable("KELP_USE_THREAD_AFFINITY"))
        settings.useThreadAffinity = std::atoi(value->c_str()) != 0;
    if (auto value = variable("KELP_USE_CPU_GROUPS"))
        settings.useCpuGroups = scannedNumber(*value) != 0;
    if (auto value = variable("KELP_THREADS_IGNORE_NUMA"))
        settings.ignoreNuma = scannedNumber(*value).value_or(0) != 0;
    return settings;
}

bool ThreadEnvironment::processIgnoresNuma() {
    static const bool ignoreNuma = read().ignoreNuma;
    return ignoreNuma;
}

} // namespace KUtils
