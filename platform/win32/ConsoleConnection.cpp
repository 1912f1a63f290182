// The standard streams of a windowed program connected to a console. installer.exe is a Windows-subsystem
// program, so that no console window opens with its wizard; its text modes take the console of the
// process that started it (cmd.exe, a script), or open one of their own. A stream that a script redirected
// to a file or pipe is kept: the script reads what the run writes, whatever console there is.
#include "platform/Console.h"

#include <windows.h>

namespace Platform {

namespace {

struct StandardSlot {
    DWORD handleId;
    const wchar_t* device;
};

bool leadsSomewhere(HANDLE handle) {
    if (!handle || handle == INVALID_HANDLE_VALUE)
        return false;
    ::SetLastError(NO_ERROR);
    // A closed or foreign handle value has no type and sets an error; a real handle of an unknown kind does not.
    return ::GetFileType(handle) != FILE_TYPE_UNKNOWN || ::GetLastError() == NO_ERROR;
}

bool takeConsole(ConsoleSource source) {
    if (::AttachConsole(ATTACH_PARENT_PROCESS))
        return true;
    // Access denied: the process has a console already (a console program, or connected before).
    if (::GetLastError() == ERROR_ACCESS_DENIED)
        return true;
    return source == ConsoleSource::ParentOrOwn && ::AllocConsole();
}

} // namespace

bool connectConsole(ConsoleSource source) {
    const StandardSlot slots[] = {
        {STD_INPUT_HANDLE, L"CONIN$"},
        {STD_OUTPUT_HANDLE, L"CONOUT$"},
        {STD_ERROR_HANDLE, L"CONOUT$"},
    };
    HANDLE before[3] = {};
    bool kept[3] = {};
    bool allKept = true;
    for (int i = 0; i < 3; ++i) {
        before[i] = ::GetStdHandle(slots[i].handleId);
        kept[i] = leadsSomewhere(before[i]);
        allKept = allKept && kept[i];
    }
    if (allKept)
        return true;
    const bool haveConsole = takeConsole(source);
    bool connected = true;
    for (int i = 0; i < 3; ++i) {
        // Attaching or allocating may set the process's standard handles to the console: a redirected
        // stream is put back.
        if (kept[i]) {
            ::SetStdHandle(slots[i].handleId, before[i]);
            continue;
        }
        if (!haveConsole) {
            connected = false;
            continue;
        }
        HANDLE console = ::CreateFileW(slots[i].device, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
        if (console == INVALID_HANDLE_VALUE) {
            connected = false;
            continue;
        }
        ::SetStdHandle(slots[i].handleId, console);
    }
    return connected;
}

} // namespace Platform
