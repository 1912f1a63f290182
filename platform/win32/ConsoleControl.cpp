// The console control handler through SetConsoleCtrlHandler: the system calls it on a thread of its own
// for Ctrl+C, Ctrl+Break, the closing of the console, log-off and shut-down; an event the handler does not
// take goes on to the system's default handler, which ends the process.
#include "platform/ConsoleControl.h"

#include "platform/ErrorCodes.h"

#include <windows.h>

#include <mutex>

namespace Platform {

namespace {

struct HandlerState {
    std::mutex lock;
    ConsoleControlHandler handler;
    bool installed = false;
};

HandlerState& state() {
    static HandlerState instance;
    return instance;
}

BOOL WINAPI dispatch(DWORD event) {
    ConsoleControlHandler handler;
    {
        std::lock_guard guard(state().lock);
        handler = state().handler;
    }
    return handler && handler(event) ? TRUE : FALSE;
}

} // namespace

uint32_t setConsoleControlHandler(ConsoleControlHandler handler) {
    std::lock_guard guard(state().lock);
    state().handler = std::move(handler);
    if (!state().installed) {
        if (!::SetConsoleCtrlHandler(dispatch, TRUE))
            return ::GetLastError();
        state().installed = true;
    }
    return kErrorSuccess;
}

uint32_t generateConsoleControlEvent(uint32_t event) {
    if (event != kCtrlCEvent && event != kCtrlBreakEvent)
        return kErrorInvalidParameter;
    {
        std::lock_guard guard(state().lock);
        if (!state().installed)
            return kErrorInvalidHandle;
    }
    // Group 0: every process on this console, as a key press there reaches them.
    return ::GenerateConsoleCtrlEvent(event, 0) ? kErrorSuccess : ::GetLastError();
}

} // namespace Platform
