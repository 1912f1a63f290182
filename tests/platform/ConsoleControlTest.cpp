/*
 * Checks that console control events reach the installed handler and that children do not inherit
 * blocked signals. generateConsoleControlEvent() triggers an event, the handler records it in
 * SeenEvents from another thread, and the test waits there before going on. An event the handler
 * declines must end the process, which a death test observes from outside.
 */
#include "platform/ConsoleControl.h"

#include "platform/CommandPipe.h"
#include "platform/ErrorCodes.h"
#include "platform/Processes.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>
#include <vector>

using namespace Platform;

namespace {

// The events the handler saw, and on which thread.
struct SeenEvents {
    // Guards events and onOtherThread, which the handler writes on its own thread while the test
    // reads them.
    std::mutex lock;
    std::condition_variable changed;
    std::vector<uint32_t> events;
    // Starts true and is combined with each event's finding, so a single call on the test's thread
    // turns it false for good.
    bool onOtherThread = true;

    bool waitFor(size_t count) {
        std::unique_lock guard(lock);
        // The condition is tested under the lock before waiting, so an event that has already
        // arrived is not missed. The ten seconds bound a failure.
        return changed.wait_for(guard, std::chrono::seconds(10), [&] { return events.size() >= count; });
    }
};

TEST(ConsoleControl, EventsReachTheOneHandlerOnTheSignalThread) {
    SeenEvents seen;
    const auto testThread = std::this_thread::get_id();
    ASSERT_EQ(setConsoleControlHandler([&](uint32_t event) {
                  std::lock_guard guard(seen.lock);
                  seen.events.push_back(event);
                  seen.onOtherThread = seen.onOtherThread && std::this_thread::get_id() != testThread;
                  seen.changed.notify_all();
                  return true;
              }),
              kErrorSuccess);
    EXPECT_EQ(generateConsoleControlEvent(kCtrlCEvent), kErrorSuccess);
    // Waiting for each event before sending the next fixes the order that is compared at the end.
    ASSERT_TRUE(seen.waitFor(1));
    EXPECT_EQ(generateConsoleControlEvent(kCtrlCloseEvent), kErrorSuccess);
    ASSERT_TRUE(seen.waitFor(2));
    EXPECT_EQ(generateConsoleControlEvent(kCtrlShutdownEvent), kErrorSuccess);
    ASSERT_TRUE(seen.waitFor(3));
    EXPECT_EQ(generateConsoleControlEvent(kCtrlBreakEvent), kErrorInvalidParameter);
    // Keep the process safe from a stray event once the handler's state is gone.
    ASSERT_EQ(setConsoleControlHandler([](uint32_t) { return true; }), kErrorSuccess);
    std::lock_guard guard(seen.lock);
    EXPECT_EQ(seen.events, (std::vector<uint32_t>{kCtrlCEvent, kCtrlCloseEvent, kCtrlShutdownEvent}));
    EXPECT_TRUE(seen.onOtherThread);
}

TEST(ConsoleControlDeathTest, AnEventTheHandlerDoesNotTakeEndsTheProcessAsItsSignalDoes) {
    // This style runs the test binary afresh for the child instead of continuing a fork of a
    // process that may already have a signal thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The handler declines Ctrl+C, so SIGINT has to kill the child during the sleep. Reaching the
    // exit(0) would fail the test.
    EXPECT_EXIT(
        {
            setConsoleControlHandler([](uint32_t event) { return event != kCtrlCEvent; });
            generateConsoleControlEvent(kCtrlCEvent);
            std::this_thread::sleep_for(std::chrono::seconds(10));
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGINT), "");
}

using ConsoleControlChildren = TemporaryMachine;

// A blocked-signal mask survives exec, so a mask set for the handler's sake would leave children
// deaf to those signals. grep reads its own status, where SigBlk is that mask in hexadecimal and
// must be zero.
TEST_F(ConsoleControlChildren, AProgramStartedAfterTheHandlerHasNoSignalBlocked) {
    ASSERT_EQ(setConsoleControlHandler([](uint32_t) { return true; }), kErrorSuccess);
    ProcessStartInfo start;
    start.commandLine = R"(Z:\bin\grep SigBlk /proc/self/status)";
    start.standardOutput = "C:\\status.txt";
    Process child;
    ASSERT_EQ(startProcess(start, child), kErrorSuccess);
    ASSERT_EQ(child.wait(kInfiniteWait), kErrorSuccess);
    EXPECT_EQ(readHostFile("drive_c/status.txt"), "SigBlk:\t0000000000000000\n");
}

TEST_F(ConsoleControlChildren, AProgramReadThroughAPipeHasNoSignalBlocked) {
    ASSERT_EQ(setConsoleControlHandler([](uint32_t) { return true; }), kErrorSuccess);
    std::FILE* pipe = openCommandPipe(R"(Z:\bin\grep SigBlk /proc/self/status)", "r");
    ASSERT_NE(pipe, nullptr);
    char line[128] = {};
    // The outcome is kept so that the pipe is closed before an ASSERT can leave the test.
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    EXPECT_EQ(closeCommandPipe(pipe), 0);
    ASSERT_TRUE(read);
    EXPECT_STREQ(line, "SigBlk:\t0000000000000000\n");
}

} // namespace
