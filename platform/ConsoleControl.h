// The console control handler of the process: Ctrl+C, the closing of the console (a hang-up) and the
// termination of the process reach one registered handler as console events. On this system the signals
// SIGINT, SIGHUP and SIGTERM are taken by one signal thread (sigwait), which calls the handler as an ordinary
// function, never from inside a signal handler. An event the handler does not take (it answers false, or
// none is registered) ends the process as the signal does by default.
//
//   Platform::setConsoleControlHandler([](uint32_t event) { return dialogs.cancel(), true; });
#pragma once

#include <cstdint>
#include <functional>

namespace Platform {

// The console events, with their Windows numbers.
inline constexpr uint32_t kCtrlCEvent = 0;        // SIGINT
inline constexpr uint32_t kCtrlBreakEvent = 1;    // not raised on this system
inline constexpr uint32_t kCtrlCloseEvent = 2;    // SIGHUP
inline constexpr uint32_t kCtrlLogoffEvent = 5;   // not raised on this system
inline constexpr uint32_t kCtrlShutdownEvent = 6; // SIGTERM

// True when the handler took the event.
using ConsoleControlHandler = std::function<bool(uint32_t event)>;

// Makes `handler` the handler (null: none). The first call blocks the three signals in the calling thread
// and starts the signal thread: call it from the main thread before any other thread is started, so that
// every thread inherits the blocked signals and none but the signal thread receives them.
uint32_t setConsoleControlHandler(ConsoleControlHandler handler);

// Raises a console event in this process through the signal thread, as the console would (Ctrl+C, close,
// shut-down). 87 for an event this system does not raise; 6 before a handler was ever set.
uint32_t generateConsoleControlEvent(uint32_t event);

} // namespace Platform
