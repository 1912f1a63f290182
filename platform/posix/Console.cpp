/*
 * Provides console input and output over the three standard descriptors. Line reading polls before
 * each byte, so closeConsoleInput, called from another thread, can end a waiting read through the
 * shared inputClosed flag. That flag is never reset, and the descriptor itself stays open.
 */
#include "platform/Console.h"

#include "platform/ErrorCodes.h"
#include "platform/posix/Errno.h"
#include "platform/posix/WriteAll.h"

#include <atomic>
#include <cerrno>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace Platform {

namespace {

int descriptorOf(StandardStream stream) {
    switch (stream) {
    case StandardStream::Input:
        return STDIN_FILENO;
    case StandardStream::Output:
        return STDOUT_FILENO;
    case StandardStream::Error:
        return STDERR_FILENO;
    }
    return -1;
}

// Set once by closeConsoleInput; the readers poll so that a waiting read sees it.
std::atomic<bool> inputClosed{false};
constexpr int kClosedCheckMilliseconds = 100;

// Waits until standard input has a byte (or its end) to read; false once the input was closed.
bool waitForInput() {
    for (;;) {
        if (inputClosed.load())
            return false;
        // The timeout bounds how long a close goes unnoticed: an idle reader wakes about every 100
        // ms and looks at the flag again.
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&input, 1, kClosedCheckMilliseconds);
        if (ready > 0)
            return !inputClosed.load();
        if (ready < 0 && errno != EINTR)
            return true;  // the read reports the fault
    }
}

// Reading one byte at a time leaves whatever follows the newline for the next reader of the
// descriptor. A last line without a newline still succeeds, and the call after it gives
// kErrorHandleEof; an empty line counts as success because its newline was read.
uint32_t readLine(std::string& line) {
    line.clear();
    bool readAny = false;
    for (;;) {
        if (!waitForInput())
            return kErrorHandleEof;
        char c = 0;
        ssize_t got = ::read(STDIN_FILENO, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errorFromErrno(errno);
        if (got == 0)
            break;
        readAny = true;
        if (c == '\n')
            break;
        line += c;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return readAny ? kErrorSuccess : kErrorHandleEof;
}

} // namespace

bool connectConsole(ConsoleSource) {
    // A POSIX process is started with its standard streams, whoever started it.
    return true;
}

bool isTerminal(StandardStream stream) {
    return ::isatty(descriptorOf(stream)) == 1;
}

bool getConsoleSize(int& columns, int& rows) {
    winsize size{};
    // A terminal that reports zero columns or rows counts as having no known size, and the outputs
    // are left unchanged.
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
        return false;
    columns = size.ws_col;
    rows = size.ws_row;
    return true;
}

uint32_t writeConsole(StandardStream stream, std::string_view bytes) {
    if (stream == StandardStream::Input)
        return kErrorInvalidParameter;
    return writeAll(descriptorOf(stream), bytes);
}

uint32_t readConsoleLine(std::string& lineOut, bool echo) {
    termios saved{};
    // hideInput ends up true only if the settings were both read and changed, so redirected input
    // is read as usual and nothing is restored needlessly.
    bool hideInput = !echo && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (hideInput) {
        termios hidden = saved;
        // ECHONL is cleared as well, since it can echo the newline even with ECHO off.
        hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
        hideInput = ::tcsetattr(STDIN_FILENO, TCSANOW, &hidden) == 0;
    }
    uint32_t result = readLine(lineOut);
    if (hideInput)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return result;
}

void closeConsoleInput() {
    inputClosed.store(true);
}

} // namespace Platform
