#include "core/PFileConsole.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ErrorCodes.h"
#include "tests/support/TemporaryMachine.h"

namespace {

using KUtils::ErrorRecord;
using FileConsole = TemporaryMachine;

TEST_F(FileConsole, LinesLoggedBeforeOpeningAreCountedButNotWritten) {
    PFileConsole log;
    log.prefixFlags = PConsole::kPrefixLineNumber;
    EXPECT_FALSE(log.isOpen());
    log.print("dropped");
    log.alert("dropped too");
    ErrorRecord* error = nullptr;
    ASSERT_EQ(log.open(error, "C:\\installer_debug.log", 0), nullptr);
    EXPECT_TRUE(log.isOpen());
    log.print("kept %s", "line");
    log.close(error);
    EXPECT_FALSE(log.isOpen());
    log.print("after");
    EXPECT_EQ(readHostFile("drive_c/installer_debug.log"), "   2:  kept line\r\n");
}

TEST_F(FileConsole, WritesThatReachNoFileAreCounted) {
    PFileConsole log;
    log.prefixFlags = 0;
    log.print("dropped");
    const uint64_t dropped = log.failedWriteCount();
    EXPECT_GT(dropped, 0u);
    ErrorRecord* error = nullptr;
    ASSERT_EQ(log.open(error, "C:\\actions.log", 0), nullptr);
    log.print("kept");
    EXPECT_EQ(log.failedWriteCount(), dropped);
    log.close(error);
    log.print("dropped again");
    EXPECT_GT(log.failedWriteCount(), dropped);
}

TEST_F(FileConsole, ModeZeroTruncatesAndModeOneAppends) {
    writeHostFile("drive_c/action.log", "old\r\n");
    PFileConsole log;
    ErrorRecord* error = nullptr;
    ASSERT_EQ(log.open(error, "C:\\action.log", 1), nullptr);
    log.prefixFlags = 0;
    log.print("REGVAL\tx");
    log.close(error);
    EXPECT_EQ(readHostFile("drive_c/action.log"), "old\r\nREGVAL\tx\r\n");
    ASSERT_EQ(log.open(error, "C:\\action.log", 0), nullptr);
    log.print("FILE\ty");
    log.close(error);
    EXPECT_EQ(readHostFile("drive_c/action.log"), "FILE\ty\r\n");
}

TEST_F(FileConsole, OpeningASecondFileClosesTheFirst) {
    PFileConsole log;
    log.prefixFlags = 0;
    ErrorRecord* error = nullptr;
    ASSERT_EQ(log.open(error, "C:\\first.log", 0), nullptr);
    log.flushFlag = 1;
    log.print("one");
    ASSERT_EQ(log.open(error, "C:\\second.log", 0), nullptr);
    EXPECT_EQ(log.flushFlag, 0);
    log.print("two");
    log.close(error);
    log.close(error);
    EXPECT_EQ(readHostFile("drive_c/first.log"), "one\r\n");
    EXPECT_EQ(readHostFile("drive_c/second.log"), "two\r\n");
}

TEST_F(FileConsole, AFailedOpenLeavesTheSinkClosedAndQuiet) {
    writeHostFile("drive_c/locked.log", "");
    ASSERT_EQ(machine_->lockPath("C:\\locked.log"), 0u);
    PFileConsole log;
    ErrorRecord* error = nullptr;
    EXPECT_NE(log.open(error, "C:\\Missing\\debug.log", 0), nullptr);
    EXPECT_EQ(KUtils::getErrorCode(error), static_cast<int32_t>(Platform::kErrorPathNotFound));
    KUtils::releaseError(error);
    EXPECT_FALSE(log.isOpen());
    log.print("nowhere");
    EXPECT_NE(log.open(error, "C:\\locked.log", 0), nullptr);
    EXPECT_EQ(KUtils::getErrorCode(error), static_cast<int32_t>(Platform::kErrorSharingViolation));
    KUtils::releaseError(error);
    EXPECT_FALSE(log.isOpen());
}

TEST_F(FileConsole, DestroyingAnOpenSinkClosesItsFile) {
    {
        PFileConsole log;
        ErrorRecord* error = nullptr;
        ASSERT_EQ(log.open(error, "C:\\debug.log", 0), nullptr);
        log.prefixFlags = 0;
        log.print("last");
    }
    EXPECT_EQ(readHostFile("drive_c/debug.log"), "last\r\n");
}

} // namespace
