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
        NamedEvent::unlink("Start");
        TemporaryMachine::TearDown();
    }
};

TEST_F(NamedEvents, ASetReleasesOneWaitAndATimeoutComesWithoutOne) {
    std::unique_ptr<NamedEvent> created;
    ASSERT_EQ(NamedEvent::create("Start", created), ERROR_SUCCESS);
    EXPECT_FALSE(created->alreadyExisted());
    std::unique_ptr<NamedEvent> opened;
    ASSERT_EQ(NamedEvent::open("Start", opened), ERROR_SUCCESS);
    std::unique_ptr<NamedEvent> again;
    ASSERT_EQ(NamedEvent::create("Start", again), ERROR_SUCCESS);
    EXPECT_TRUE(again->alreadyExisted());

    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(created->wait(50), WAIT_TIMEOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(50));
    EXPECT_EQ(opened->set(), ERROR_SUCCESS);
    EXPECT_EQ(opened->set(), ERROR_SUCCESS); // a set event stays set once
    EXPECT_EQ(created->wait(1000), ERROR_SUCCESS);
    EXPECT_EQ(created->wait(0), WAIT_TIMEOUT);

    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        again->set();
    });
    EXPECT_EQ(created->wait(kInfiniteWait), ERROR_SUCCESS);
    setter.join();
}

// Run by the test below in a child process, which works on the parent's machine through
// TARVO_INSTALLER_MACHINE.
TEST(NamedEventsChild, DISABLED_SetsTheEventOfTheMachine) {
    std::unique_ptr<NamedEvent> event;
    ASSERT_EQ(NamedEvent::open("Start", event), ERROR_SUCCESS);
    ASSERT_EQ(event->set(), ERROR_SUCCESS);
}

TEST_F(NamedEvents, AChildProcessOfTheSameMachineSetsTheEvent) {
    std::unique_ptr<NamedEvent> created;
    ASSERT_EQ(NamedEvent::create("Start", created), ERROR_SUCCESS);
    std::string self;
    ASSERT_EQ(getProcessImagePath(0, self), ERROR_SUCCESS);
    ProcessStartInfo start;
    start.commandLine = "\"" + self +
                        "\" --gtest_also_run_disabled_tests "
                        "--gtest_filter=NamedEventsChild.DISABLED_SetsTheEventOfTheMachine";
    start.standardOutput = "C:\\child.txt";
    Process child;
    ASSERT_EQ(startProcess(start, child), ERROR_SUCCESS);
    EXPECT_EQ(created->wait(20000), ERROR_SUCCESS);
    ASSERT_EQ(child.wait(kInfiniteWait), ERROR_SUCCESS);
    EXPECT_EQ(child.exitCode(), 0u) << readHostFile("drive_c/child.txt");
}

TEST_F(NamedEvents, EachMachineHasItsOwnEvents) {
    std::unique_ptr<NamedEvent> created;
    ASSERT_EQ(NamedEvent::create("Start", created), ERROR_SUCCESS);
    std::shared_ptr<Machine> other;
    ASSERT_EQ(Machine::open(folder_ + "/other", other), ERROR_SUCCESS);
    ScopedCurrentMachine current(other);
    std::unique_ptr<NamedEvent> opened;
    EXPECT_EQ(NamedEvent::open("Start", opened), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(NamedEvent::unlink("Start"), ERROR_FILE_NOT_FOUND);
}

TEST_F(NamedEvents, RefusesBadNamesAndFailsWhileTheMachineSaysSo) {
    std::unique_ptr<NamedEvent> event;
    EXPECT_EQ(NamedEvent::open("Start", event), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(NamedEvent::create("", event), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(NamedEvent::create("Global\\Start", event), ERROR_INVALID_PARAMETER);
    ASSERT_EQ(machine_->settings().set(MachineSetting::kEventFault, "5"), ERROR_SUCCESS);
    EXPECT_EQ(NamedEvent::create("Start", event), ERROR_ACCESS_DENIED);
    EXPECT_EQ(event, nullptr);
}

} // namespace
