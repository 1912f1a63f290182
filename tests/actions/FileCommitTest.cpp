/*
 * Checks the two halves of replacing a file through a partial file beside it: getting a name that
 * no other run uses, and moving the finished file over the target.
 */
#include "actions/FileCommit.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ErrorCodes.h"
#include "tests/support/TemporaryMachine.h"

using FileCommitTest = TemporaryMachine;

TEST_F(FileCommitTest, EachRunGetsAPartialNameOfItsOwnBesideTheTarget) {
    writeHostFile("drive_c/App/install.log.partial", "another run's");
    std::string first;
    std::string second;
    ASSERT_EQ(FileCommit::createBeside("C:\\App\\install.log", first), 0u);
    // The first call has created its file, not just chosen a name, so the same target now yields
    // number 2.
    ASSERT_EQ(FileCommit::createBeside("C:\\App\\install.log", second), 0u);
    EXPECT_EQ(first, "C:\\App\\install.log.1.partial");
    EXPECT_EQ(second, "C:\\App\\install.log.2.partial");
    EXPECT_EQ(readHostFile("drive_c/App/install.log.partial"), "another run's");
    EXPECT_EQ(readHostFile("drive_c/App/install.log.1.partial"), "");
    EXPECT_EQ(FileCommit::createNew("C:\\App\\install.log.1.partial"), Platform::kErrorFileExists);
}

TEST_F(FileCommitTest, CommittingReplacesTheTargetOrKeepsBothWhenItCannot) {
    writeHostFile("drive_c/App/install.log", "old");
    writeHostFile("drive_c/App/install.log.partial", "new");
    // The lock makes the replacement fail. Neither the old nor the new bytes may be lost then,
    // which lets the same commit succeed after the unlock.
    ASSERT_EQ(machine_->lockPath("C:\\App\\install.log"), 0u);
    EXPECT_NE(FileCommit::commit("C:\\App\\install.log.partial", "C:\\App\\install.log"), 0u);
    EXPECT_EQ(readHostFile("drive_c/App/install.log"), "old");
    EXPECT_EQ(readHostFile("drive_c/App/install.log.partial"), "new");
    ASSERT_EQ(machine_->unlockPath("C:\\App\\install.log"), 0u);
    EXPECT_EQ(FileCommit::commit("C:\\App\\install.log.partial", "C:\\App\\install.log"), 0u);
    EXPECT_EQ(readHostFile("drive_c/App/install.log"), "new");
    EXPECT_FALSE(hostExists("drive_c/App/install.log.partial"));
}
