/*
 * Tests the console functions by swapping the process's own standard streams for a pseudo-terminal
 * or a pipe. PseudoTerminal does the swap for a terminal and undoes it in its destructor; the pipe
 * tests save and restore the descriptor by hand. Text written to the master side acts as typing,
 * and what is read from there is what a user would see.
 */
#include "platform/Console.h"

#include "platform/ErrorCodes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace Platform;

namespace {

// A pseudo-terminal whose terminal side stands in for one standard stream while the object lives.
class PseudoTerminal {
public:
    // Stops at the first step that fails, leaving ready_ false and the untouched descriptors at
    // -1. Tests have to check ready() before relying on the swap.
    explicit PseudoTerminal(int standardFd) : standardFd_(standardFd) {
        // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test
        // process.
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            return;
        terminal_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
        saved_ = ::dup(standardFd_);
        if (terminal_ >= 0 && saved_ >= 0)
            ready_ = ::dup2(terminal_, standardFd_) >= 0;
    }
    ~PseudoTerminal() {
        // The original stream goes back first, since saved_ is closed just below. Without a
        // completed swap there is nothing to put back.
        if (ready_)
            ::dup2(saved_, standardFd_);
        for (int fd : {saved_, terminal_, master_})
            if (fd >= 0)
                ::close(fd);
    }
    bool ready() const { return ready_; }
    int master() const { return master_; }
    int terminal() const { return terminal_; }

    // What the terminal shows (echo and output), waiting briefly for it.
    std::string shown() const {
        std::string text;
        pollfd wait{master_, POLLIN, 0};
        // Reads until nothing has arrived for 100 ms. The text is consumed, so a second call
        // returns just what came later.
        while (::poll(&wait, 1, 100) > 0 && (wait.revents & POLLIN)) {
            char buffer[256];
            ssize_t got = ::read(master_, buffer, sizeof buffer);
            if (got <= 0)
                break;
            text.append(buffer, static_cast<size_t>(got));
        }
        return text;
    }

private:
    int standardFd_;
    int master_ = -1, terminal_ = -1, saved_ = -1;
    bool ready_ = false;
};

TEST(Console, ReportsTheWindowSizeOfATerminal) {
    // Text still buffered in stdout must reach the real output before the descriptor is swapped,
    // or it would turn up in the terminal.
    std::fflush(stdout);
    // Declared outside the block so that the sizes can be checked once the destructor has restored
    // the output.
    int columns = -1, rows = -1;
    {
        PseudoTerminal terminal(STDOUT_FILENO);
        ASSERT_TRUE(terminal.ready());
        winsize size{};
        size.ws_col = 132;
        size.ws_row = 43;
        ASSERT_EQ(::ioctl(terminal.master(), TIOCSWINSZ, &size), 0);
        EXPECT_TRUE(isTerminal(StandardStream::Output));
        EXPECT_TRUE(getConsoleSize(columns, rows));
        EXPECT_EQ(writeConsole(StandardStream::Output, "\x1b[0;31mError\x1b[0m"), kErrorSuccess);
        // The escape sequences have to arrive unchanged.
        EXPECT_EQ(terminal.shown(), "\x1b[0;31mError\x1b[0m");
    }
    EXPECT_EQ(columns, 132);
    EXPECT_EQ(rows, 43);
}

TEST(Console, HasNoSizeWhenOutputIsNoTerminal) {
    std::fflush(stdout);
    int saved = ::dup(STDOUT_FILENO);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    ::dup2(pipeFds[1], STDOUT_FILENO);
    // The -1 values must survive: a failed getConsoleSize leaves its arguments alone.
    int columns = -1, rows = -1;
    // Results are gathered while output goes to the pipe and checked after it is restored, so that
    // failure messages do not end up in the pipe.
    bool terminal = isTerminal(StandardStream::Output);
    bool sized = getConsoleSize(columns, rows);
    uint32_t written = writeConsole(StandardStream::Output, "piped");
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    ::close(pipeFds[1]);
    char buffer[16] = {};
    ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
    ::close(pipeFds[0]);
    EXPECT_FALSE(terminal);
    EXPECT_FALSE(sized);
    EXPECT_EQ(columns, -1);
    EXPECT_EQ(rows, -1);
    EXPECT_EQ(written, kErrorSuccess);
    EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<size_t>(got) : 0), "piped");
    EXPECT_EQ(writeConsole(StandardStream::Input, "x"), kErrorInvalidParameter);
}

TEST(Console, ReadsALineWithoutEchoAndRestoresTheTerminal) {
    PseudoTerminal terminal(STDIN_FILENO);
    ASSERT_TRUE(terminal.ready());
    // The terminal echoes input as it arrives, so the secret is typed only once echo is off.
    std::thread typist([&terminal] {
        termios mode{};
        // Polls for about five seconds until echo is off. After that it types regardless, so the
        // reader is not left waiting for a line.
        for (int attempt = 0; attempt < 5000; ++attempt) {
            if (::tcgetattr(terminal.terminal(), &mode) == 0 && (mode.c_lflag & ECHO) == 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        [[maybe_unused]] ssize_t written = ::write(terminal.master(), "secret\n", 7);
    });
    std::string line;
    uint32_t result = readConsoleLine(line, false);
    // Joined before the ASSERT, because leaving the test with a joinable thread would terminate
    // the process.
    typist.join();
    ASSERT_EQ(result, kErrorSuccess);
    EXPECT_EQ(line, "secret");
    EXPECT_EQ(terminal.shown().find("secret"), std::string::npos);
    termios mode{};
    ASSERT_EQ(::tcgetattr(terminal.terminal(), &mode), 0);
    // readConsoleLine(line, false) must switch echo back on before it returns.
    EXPECT_NE(mode.c_lflag & ECHO, 0u);

    // With echo restored the terminal itself shows the typed text, so writing the line ahead of
    // the read is fine here.
    ASSERT_EQ(::write(terminal.master(), "shown\n", 6), 6);
    ASSERT_EQ(readConsoleLine(line, true), kErrorSuccess);
    EXPECT_EQ(line, "shown");
    EXPECT_NE(terminal.shown().find("shown"), std::string::npos);
}

TEST(Console, ReportsTheEndOfInput) {
    int saved = ::dup(STDIN_FILENO);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // 5 + 2 + 9 = 16 bytes. With the write end closed next, the reader finds a real end of input
    // after them.
    ASSERT_EQ(::write(pipeFds[1], "first\r\nlast line", 16), 16);
    ::close(pipeFds[1]);
    ::dup2(pipeFds[0], STDIN_FILENO);
    ::close(pipeFds[0]);
    std::string first, second, third;
    uint32_t firstResult = readConsoleLine(first, false);
    uint32_t secondResult = readConsoleLine(second, false);
    // The first line loses its \r\n and the last one counts although no line end follows it. Only
    // a read that finds nothing at all reports the end.
    uint32_t thirdResult = readConsoleLine(third, true);
    ::dup2(saved, STDIN_FILENO);
    ::close(saved);
    EXPECT_EQ(firstResult, kErrorSuccess);
    EXPECT_EQ(first, "first");
    EXPECT_EQ(secondResult, kErrorSuccess);
    EXPECT_EQ(second, "last line");
    EXPECT_EQ(thirdResult, kErrorHandleEof);
}

// Closing the input is for the rest of the process, so it runs in a child of its own.
TEST(Console, ClosingTheInputEndsAWaitingReadAndEveryLaterOne) {
    // The child keeps the pipe's write end open, so the waiting read cannot end by itself and only
    // closeConsoleInput() can release it. Exit code 10 marks a failed setup and 1 a wrong result.
    EXPECT_EXIT(
        {
            int pipeFds[2];
            if (::pipe(pipeFds) != 0 || ::dup2(pipeFds[0], STDIN_FILENO) < 0)
                std::_Exit(10);
            std::thread closer([] {
                // Gives the main thread time to be blocked in its read before the input is closed.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                closeConsoleInput();
            });
            std::string line;
            const uint32_t waiting = readConsoleLine(line, true);
            closer.join();
            // Input that arrives afterwards is not read any more.
            [[maybe_unused]] ssize_t written = ::write(pipeFds[1], "late\n", 5);
            const uint32_t later = readConsoleLine(line, false);
            std::_Exit(waiting == kErrorHandleEof && later == kErrorHandleEof && line.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
