// Telling the running programs that a system setting changed (the "Environment" broadcast after the
// persistent environment was changed). Nothing on this system listens for it: the call succeeds, and the
// caller writes its own log line.
//
//   if (uint32_t error = Platform::broadcastSettingChange("Environment")) ...
#pragma once

#include <cstdint>
#include <string_view>

namespace Platform {

// 87 for an empty area.
uint32_t broadcastSettingChange(std::string_view area);

} // namespace Platform
