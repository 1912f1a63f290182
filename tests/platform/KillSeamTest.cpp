// The kill seam ends a process right before the change it names, whatever the process's other threads are
// doing: none of them makes a change after it.
#include "platform/posix/ServiceFault.h"

#include "platform/Machine.h"
#include "platform/MachineSettings.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kFolderVariable = "KILL_SEAM_TEST_FOLDER";

// Four threads change the machine as fast as they can; each change that passed the seam appends a byte.
[[noreturn]] void changeOnThreads(const std::string& folder) {
    std::shared_ptr<Platform::Machine> machine;
    if (Platform::Machine::open(folder + "/machine", machine) != 0)
        std::_Exit(2);
    const int file = ::open((folder + "/made").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (;;) {
                Platform::passChange(machine.get());
                if (::write(file, "x", 1) != 1)
                    std::_Exit(3);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    std::_Exit(4);
}

TEST(KillSeam, NoThreadMakesAChangeAfterTheOneTheProcessIsKilledAt) {
    // The death test's process runs this body anew, and counts its changes from the start: it is handed the
    // folder that this one made.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr uint64_t kKilledAt = 300;
    std::string folder;
    if (const char* handed = std::getenv(kFolderVariable)) {
        folder = handed;
    } else {
        std::random_device random;
        folder = (std::filesystem::temp_directory_path() / ("kill-seam-" + std::to_string(random()))).string();
        ASSERT_TRUE(std::filesystem::create_directory(folder));
        std::shared_ptr<Platform::Machine> machine;
        ASSERT_EQ(Platform::Machine::open(folder + "/machine", machine), 0u);
        machine->settings().set(Platform::MachineSetting::kKillAtChange, std::to_string(kKilledAt));
        ::setenv(kFolderVariable, folder.c_str(), 1);
        ::setenv("TARVO_INSTALLER_COUNT_CHANGES", "1", 1);
    }
    EXPECT_EXIT(changeOnThreads(folder), testing::KilledBySignal(SIGKILL), "");
    ::unsetenv(kFolderVariable);
    ::unsetenv("TARVO_INSTALLER_COUNT_CHANGES");
    // The changes before it, less those of opening the machine (its standard folders, some 20) and one per
    // other thread that had passed the seam and not yet written its byte.
    const uint64_t bytes = std::filesystem::file_size(folder + "/made");
    EXPECT_LE(bytes, kKilledAt - 1);
    EXPECT_GE(bytes, kKilledAt - 40);
    std::shared_ptr<Platform::Machine> machine;
    ASSERT_EQ(Platform::Machine::open(folder + "/machine", machine), 0u);
    EXPECT_FALSE(machine->settings().get(Platform::MachineSetting::kKillAtChange));
    machine.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace
