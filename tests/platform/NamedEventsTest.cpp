/*
 * Checks events that processes of one machine share by name: a set releases one wait, a child
 * process reaches the event of its parent, and another machine does not see it. The tests use the
 * same name, so the fixture unlinks it after each of them.
 */
#include "platform/NamedEvents.h"

#include "platform/ErrorCodes.h"
#include "platform/Processes.h"
#include "platform/ProcessImage.h"
#include "tests/support/TemporaryMachine.h"

#include <chrono>
#include <thread>

using namespace Platform;

namespace {

class NamedEvents : public TemporaryMachine {
protected:
    void TearDown() override {
        // Names are looked up in the current machine, so this has to run before the base class
        // takes the machine down. The result is ignored because a test may have left no event
        // behind.
        NamedEvent::unlink("Start");
        TemporaryMachine::TearDown();
    }
};

TEST_F(NamedEvents, ASetReleasesOneWaitAndATimeoutComesWithoutOne) {
    std::unique_ptr<NamedEvent> created;
    ASSERT_EQ(NamedEvent::create("Start", created), kErrorSuccess);
    EXPECT_FALSE(created->alreadyExisted());
    std::unique_ptr<NamedEvent> opened;
    ASSERT_EQ(NamedEvent::open("Start", opened), kErrorSuccess);
    std::unique_ptr<NamedEvent> again;
    ASSERT_EQ(NamedEvent::create("Start", again), kErrorSuccess);
    EXPECT_TRUE(again->alreadyExisted());

    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(created->wait(50), kWaitTimeout);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(50));
    EXPECT_EQ(opened->set(), kErrorSuccess);
    EXPECT_EQ(opened->set(), kErrorSuccess); // a set event stays set once
    // The two sets above count as one: this wait uses up the signal, and the next, with no time to
    // wait, finds nothing.
    EXPECT_EQ(created->wait(1000), kErrorSuccess);
    EXPECT_EQ(created->wait(0), kWaitTimeout);

    // The delay lets the main thread block first. Should the set come earlier, the event stays set
    // and the wait still returns.
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        again->set();
    });
    EXPECT_EQ(created->wait(kInfiniteWait), kErrorSuccess);
    setter.join();
}

// Run by the test below in a child process, which works on the parent's machine through
// TARVO_INSTALLER_MACHINE.
TEST(NamedEventsChild, DISABLED_SetsTheEventOfTheMachine) {
    std::unique_ptr<NamedEvent> event;
    ASSERT_EQ(NamedEvent::open("Start", event), kErrorSuccess);
    ASSERT_EQ(event->set(), kErrorSuccess);
}

TEST_F(NamedEvents, AChildProcessOfTheSameMachineSetsTheEvent) {
    std::unique_ptr<NamedEvent> created;
    ASSERT_EQ(NamedEvent::create("Start", created), kErrorSuccess);
    std::string self;
    // Process 0 stands for the calling process, so the child is this same test program with a
    // filter for one test.
    ASSERT_EQ(getProcessImagePath(0, self), kErrorSuccess);
    ProcessStartInfo start;
    start.commandLine = "\"" + self +
                        "\" --gtest_also_run_disabled_tests "
                        "--gtest_filter=NamedEventsChild.DISABLED_SetsTheEventOfTheMachine";
    start.standardOutput = "C:\\child.txt";
    Process child;
    ASSERT_EQ(startProcess(start, child), kErrorSuccess);
    // The limit keeps a child that fails before its set from blocking the test; its output is then
    // shown with the exit code.
    EXPECT_EQ(created->wait(20000), kErrorSuccess);
    ASSERT_EQ(child.wait(kInfiniteWait), kErrorSuccess);
    EXPECT_EQ(child.exitCode(), 0u) << readHostFile("drive_c/child.txt");
}

TEST_F(NamedEvents, EachMachineHasItsOwnEvents) {
    std::unique_ptr<NamedEvent> created;
    ASSERT_EQ(NamedEvent::create("Start", created), kErrorSuccess);
    std::shared_ptr<Machine> other;
    ASSERT_EQ(Machine::open(folder_ + "/other", other), kErrorSuccess);
    // This ends with the test body, so TearDown finds the first machine current again and unlinks
    // the event there.
    ScopedCurrentMachine current(other);
    std::unique_ptr<NamedEvent> opened;
    EXPECT_EQ(NamedEvent::open("Start", opened), kErrorFileNotFound);
    EXPECT_EQ(NamedEvent::unlink("Start"), kErrorFileNotFound);
}

TEST_F(NamedEvents, RefusesBadNamesAndFailsWhileTheMachineSaysSo) {
    std::unique_ptr<NamedEvent> event;
    EXPECT_EQ(NamedEvent::open("Start", event), kErrorFileNotFound);
    EXPECT_EQ(NamedEvent::create("", event), kErrorInvalidParameter);
    EXPECT_EQ(NamedEvent::create("Global\\Start", event), kErrorInvalidParameter);
    // The setting holds the error number to report; 5 is access denied in the Windows numbering.
    ASSERT_EQ(machine_->settings().set(MachineSetting::kEventFault, "5"), kErrorSuccess);
    EXPECT_EQ(NamedEvent::create("Start", event), kErrorAccessDenied);
    EXPECT_EQ(event, nullptr);
}

} // namespace
