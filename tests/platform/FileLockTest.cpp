/*
 * Exercises a lock file that admits one holder at a time, first between two objects in this
 * process and then against a separate process. A holder owns the lock through a unique_ptr:
 * acquire fills it on success, and destroying the object releases the lock. The cross-process test
 * relies on a shell taking flock on the same host file, so it also ties the lock to that
 * mechanism.
 */
#include "platform/FileLock.h"

#include "platform/ErrorCodes.h"
#include "platform/Processes.h"
#include "tests/support/TemporaryMachine.h"

#include <filesystem>
#include <thread>

using namespace Platform;

namespace {

using FileLocks = TemporaryMachine;

constexpr const char* kLock = "C:\\ProgramData\\product.lock";

TEST_F(FileLocks, OneHolderAtATimeUntilItIsReleased) {
    std::unique_ptr<FileLock> first;
    ASSERT_EQ(FileLock::acquire(kLock, first), kErrorSuccess);
    ASSERT_TRUE(first);
    std::unique_ptr<FileLock> second;
    EXPECT_EQ(FileLock::acquire(kLock, second), kErrorLockViolation);
    EXPECT_FALSE(second);
    first.reset();
    EXPECT_EQ(FileLock::acquire(kLock, second), kErrorSuccess);
    // The file stays, so that every holder locks the same one.
    EXPECT_TRUE(std::filesystem::exists(host("drive_c/ProgramData/product.lock")));
}

TEST_F(FileLocks, RefusesAPlaceThatCannotHoldTheFile) {
    std::unique_ptr<FileLock> lock;
    EXPECT_EQ(FileLock::acquire("C:\\Missing\\product.lock", lock), kErrorPathNotFound);
    EXPECT_EQ(FileLock::acquire("Z:\\tmp\\product.lock", lock), kErrorAccessDenied);
    EXPECT_FALSE(lock);
}

TEST_F(FileLocks, AnotherProcessHoldsItUntilItIsKilled) {
    writeHostFile("drive_c/ProgramData/product.lock", "");
    ProcessStartInfo start;
    // One process from the lock to its end: the shell becomes the sleep that holds the descriptor.
    start.commandLine = R"(Z:\bin\sh -c "exec 9>>\"$0\"; flock 9; exec sleep 30" ")" +
                        host("drive_c/ProgramData/product.lock") + "\"";
    Process holder;
    ASSERT_EQ(startProcess(start, holder), kErrorSuccess);
    std::unique_ptr<FileLock> lock;
    uint32_t result = kErrorSuccess;
    // The holder takes it a moment after it starts.
    for (int attempt = 0; attempt < 200; ++attempt) {
        // Any lock this process holds must go before the next attempt and before the pause, or the
        // shell's flock would stay blocked. The loop gives the child about two seconds: 200 tries,
        // 10 ms apart.
        lock.reset();
        result = FileLock::acquire(kLock, lock);
        if (result == kErrorLockViolation)
            break;
        lock.reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(result, kErrorLockViolation);
    ASSERT_EQ(holder.terminate(9), kErrorSuccess);
    // The kernel drops the lock when the dead process's descriptor closes, so the test waits for
    // the end before acquiring.
    ASSERT_EQ(holder.wait(kInfiniteWait), kErrorSuccess);
    EXPECT_EQ(FileLock::acquire(kLock, lock), kErrorSuccess);
}

} // namespace
