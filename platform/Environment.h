// The process environment: variables read and set by name (UTF-8 names and values).
//
//   if (auto value = Platform::getEnvironmentVariable("KELP_NUM_THREADS")) ...
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// The value of a variable of the process environment; nothing when it is not set.
std::optional<std::string> getEnvironmentVariable(std::string_view name);

// Sets a variable of the process environment; an empty value removes it. Returns a Windows error code.
uint32_t setEnvironmentVariable(std::string_view name, std::string_view value);

} // namespace Platform
