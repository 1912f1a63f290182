/*
 * Turns SIGINT, SIGHUP and SIGTERM into console control events. The first call to
 * setConsoleControlHandler blocks these signals and starts a thread that takes them with sigwait
 * and calls the handler as ordinary code, outside any signal handler. Threads inherit the mask of
 * their creator, so that call belongs before other threads start; one started earlier could still
 * receive a signal and end the process.
 */
#include "platform/ConsoleControl.h"

#include "platform/ErrorCodes.h"
#include "platform/posix/Errno.h"

#include <csignal>
#include <cstdlib>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace Platform {

namespace {

// The handler and the signal thread are the process's one console; they live until it ends.
struct ConsoleControl {
    std::mutex lock;
    ConsoleControlHandler handler;
    bool started = false;
    pthread_t signalThread{};
};

ConsoleControl& console() {
    static ConsoleControl* instance = new ConsoleControl; // never destroyed: the thread outlives main
    return *instance;
}

sigset_t consoleSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGHUP);
    sigaddset(&signals, SIGTERM);
    return signals;
}

uint32_t eventOfSignal(int signal) {
    switch (signal) {
    case SIGINT:
        return kCtrlCEvent;
    case SIGHUP:
        return kCtrlCloseEvent;
    default:
        return kCtrlShutdownEvent;
    }
}

// What the signal would have done without us: it is let through to this thread, which ends the process.
[[noreturn]] void takeDefaultAction(int signal) {
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    std::_Exit(128 + signal); // not reached unless the signal was ignored by inheritance
}

void runSignalThread() {
    const sigset_t signals = consoleSignals();
    for (;;) {
        int signal = 0;
        if (::sigwait(&signals, &signal) != 0)
            continue;
        ConsoleControlHandler handler;
        {
            std::lock_guard guard(console().lock);
            // The handler is copied under the lock and called outside it, so it may itself install
            // a handler or generate an event without deadlock.
            handler = console().handler;
        }
        // With no handler, or one that returns false, the process ends as the signal would have
        // ended it.
        if (!handler || !handler(eventOfSignal(signal)))
            takeDefaultAction(signal);
    }
}

} // namespace

uint32_t setConsoleControlHandler(ConsoleControlHandler handler) {
    ConsoleControl& control = console();
    std::lock_guard guard(control.lock);
    control.handler = std::move(handler);
    if (control.started)
        return kErrorSuccess;
    const sigset_t signals = consoleSignals();
    // Blocking comes before the thread is created, so the thread starts with the signals blocked,
    // as sigwait requires. On failure started stays false and the next call tries again.
    if (int error = ::pthread_sigmask(SIG_BLOCK, &signals, nullptr))
        return errorFromErrno(error);
    std::thread thread(runSignalThread);
    // The handle has to be taken before detach, after which the thread object no longer gives it.
    control.signalThread = thread.native_handle();
    thread.detach();
    control.started = true;
    return kErrorSuccess;
}

uint32_t generateConsoleControlEvent(uint32_t event) {
    int signal = 0;
    switch (event) {
    case kCtrlCEvent:
        signal = SIGINT;
        break;
    case kCtrlCloseEvent:
        signal = SIGHUP;
        break;
    case kCtrlShutdownEvent:
        signal = SIGTERM;
        break;
    default:
        return kErrorInvalidParameter;
    }
    ConsoleControl& control = console();
    std::lock_guard guard(control.lock);
    if (!control.started)
        return kErrorInvalidHandle;
    // Success means the signal was sent, not that the handler has run. A second signal of the same
    // kind merges with one still pending.
    int error = ::pthread_kill(control.signalThread, signal);
    return error == 0 ? kErrorSuccess : errorFromErrno(error);
}

} // namespace Platform
