#include "platform/Environment.h"

#include "platform/ErrorCodes.h"
#include "platform/win32/Text.h"

#include <windows.h>

namespace Platform {

std::optional<std::string> getEnvironmentVariable(std::string_view name) {
    const std::wstring key = Win32::widen(name);
    if (key.empty())
        return std::nullopt;
    DWORD length = ::GetEnvironmentVariableW(key.c_str(), nullptr, 0);
    if (length == 0)
        return std::nullopt;
    std::wstring value(length, L'\0');
    length = ::GetEnvironmentVariableW(key.c_str(), value.data(), length);
    value.resize(length);
    return Win32::narrow(value);
}

uint32_t setEnvironmentVariable(std::string_view name, std::string_view value) {
    if (name.empty() || name.find('=') != std::string_view::npos)
        return kErrorInvalidParameter;
    const std::wstring key = Win32::widen(name);
    const std::wstring text = Win32::widen(value);
    if (::SetEnvironmentVariableW(key.c_str(), value.empty() ? nullptr : text.c_str()))
        return kErrorSuccess;
    const uint32_t error = ::GetLastError();
    // Removing a variable that is not there is no failure.
    return value.empty() && error == kErrorEnvironmentVariableNotFound ? kErrorSuccess : error;
}

} // namespace Platform
