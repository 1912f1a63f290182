// The debugger output through OutputDebugStringW, and appended to the file that TARVO_INSTALLER_DEBUG_OUTPUT
// names when it is set.
#include "platform/DebugOutput.h"

#include "platform/Environment.h"
#include "platform/win32/Text.h"

#include <windows.h>

namespace Platform {

void debugOutput(std::string_view text) {
    if (text.empty())
        return;
    ::OutputDebugStringW(Win32::widen(text).c_str());
    static const std::optional<std::string> target = getEnvironmentVariable("TARVO_INSTALLER_DEBUG_OUTPUT");
    if (!target || target->empty())
        return;
    HANDLE file = ::CreateFileW(Win32::widen(*target).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    // One write per text, so that lines from several threads do not interleave inside a line.
    DWORD written = 0;
    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(file);
}

} // namespace Platform
