// The debugger output: diagnostic lines that no user sees. Where no debugger listens they go nowhere;
// when TARVO_INSTALLER_DEBUG_OUTPUT names a file, they are appended to it.
#pragma once

#include <string_view>

namespace Platform {

void debugOutput(std::string_view text);

} // namespace Platform
