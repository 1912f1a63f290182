// Named events as Win32 auto-reset events (CreateEventW) in the session's namespace. Windows removes a
// name with its last handle, so unlinking only checks that the event is there.
#include "platform/NamedEvents.h"

#include "platform/ErrorCodes.h"
#include "platform/win32/Text.h"

#include <windows.h>

namespace Platform {

namespace {

uint32_t checkName(std::string_view name) {
    return name.empty() || name.find('\\') != std::string_view::npos ? kErrorInvalidParameter : kErrorSuccess;
}

} // namespace

uint32_t NamedEvent::openOrCreate(std::string_view name, bool create, std::unique_ptr<NamedEvent>& eventOut) {
    if (uint32_t error = checkName(name))
        return error;
    const std::wstring wide = Win32::widen(name);
    HANDLE event = create ? ::CreateEventW(nullptr, FALSE, FALSE, wide.c_str())
                          : ::OpenEventW(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, wide.c_str());
    if (!event)
        return ::GetLastError();
    const bool existed = create && ::GetLastError() == ERROR_ALREADY_EXISTS;
    eventOut.reset(new NamedEvent(event, !create || existed));
    return kErrorSuccess;
}

uint32_t NamedEvent::create(std::string_view name, std::unique_ptr<NamedEvent>& eventOut) {
    return openOrCreate(name, true, eventOut);
}

uint32_t NamedEvent::open(std::string_view name, std::unique_ptr<NamedEvent>& eventOut) {
    return openOrCreate(name, false, eventOut);
}

uint32_t NamedEvent::unlink(std::string_view name) {
    std::unique_ptr<NamedEvent> event;
    return open(name, event);
}

NamedEvent::~NamedEvent() {
    ::CloseHandle(static_cast<HANDLE>(semaphore_));
}

uint32_t NamedEvent::set() {
    return ::SetEvent(static_cast<HANDLE>(semaphore_)) ? kErrorSuccess : ::GetLastError();
}

uint32_t NamedEvent::wait(uint32_t timeoutMilliseconds) {
    const DWORD result = ::WaitForSingleObject(static_cast<HANDLE>(semaphore_), timeoutMilliseconds);
    if (result == WAIT_OBJECT_0)
        return kErrorSuccess;
    if (result == WAIT_TIMEOUT)
        return kWaitTimeout;
    return ::GetLastError();
}

} // namespace Platform
