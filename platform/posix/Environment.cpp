/*
 * Reads and changes the process environment under one lock; a value is copied out before the lock
 * is released, and setting an empty value removes the variable.
 */
#include "platform/Environment.h"

#include "platform/ErrorCodes.h"

#include <cstdlib>
#include <mutex>

namespace Platform {

namespace {
// getenv and setenv are not safe against each other; every access goes through this lock.
std::mutex& environmentLock() {
    static std::mutex lock;
    return lock;
}
} // namespace

std::optional<std::string> getEnvironmentVariable(std::string_view name) {
    std::string key(name);
    std::lock_guard guard(environmentLock());
    const char* value = std::getenv(key.c_str());
    if (!value)
        return std::nullopt;
    return std::string(value);
}

uint32_t setEnvironmentVariable(std::string_view name, std::string_view value) {
    std::string key(name);
    // The C library refuses such names too; catching them here leaves memory shortage as the
    // failure to report below.
    if (key.empty() || key.find('=') != std::string::npos)
        return kErrorInvalidParameter;
    std::lock_guard guard(environmentLock());
    int result = value.empty() ? ::unsetenv(key.c_str()) : ::setenv(key.c_str(), std::string(value).c_str(), 1);
    return result == 0 ? kErrorSuccess : kErrorNotEnoughMemory;
}

} // namespace Platform
