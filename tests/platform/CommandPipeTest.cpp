/*
 * Runs the host's pwd through openCommandPipe and reads its output to learn which folder the child
 * started in. That folder is either passed in or taken from the emulated current directory, and a
 * bad one makes the call fail with errno set.
 */
#include "platform/CommandPipe.h"

#include "platform/Files.h"
#include "tests/support/TemporaryMachine.h"

#include <cerrno>
#include <filesystem>
#include <string>

using namespace Platform;

namespace {

using CommandPipe = TemporaryMachine;

std::string readAll(std::FILE* pipe) {
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    return text;
}

TEST_F(CommandPipe, TheProgramRunsInItsOwnWorkingDirectoryAndOursStaysAsItWas) {
    writeHostFile("drive_c/Work/keep", "");
    const std::filesystem::path ours = std::filesystem::current_path();
    std::FILE* pipe = openCommandPipe(R"(Z:\bin\pwd)", "r", "C:\\work");
    ASSERT_NE(pipe, nullptr);
    // The folder was passed as C:\work but exists as Work, so the output also shows that the name
    // was matched without regard to case.
    EXPECT_EQ(readAll(pipe), host("drive_c/Work") + "\n");
    EXPECT_EQ(closeCommandPipe(pipe), 0);
    // The child's folder must not be set by changing this process's own.
    EXPECT_EQ(std::filesystem::current_path(), ours);
}

TEST_F(CommandPipe, WithoutAWorkingDirectoryTheProgramStartsInTheEmulatedCurrentFolder) {
    writeHostFile("drive_c/Work/keep", "");
    ASSERT_EQ(setCurrentDirectory("C:\\Work"), 0u);
    std::FILE* pipe = openCommandPipe(R"(Z:\bin\pwd)", "r");
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(readAll(pipe), host("drive_c/Work") + "\n");
    EXPECT_EQ(closeCommandPipe(pipe), 0);
}

TEST_F(CommandPipe, AWorkingDirectoryThatIsNoFolderIsRefused) {
    writeHostFile("drive_c/file.txt", "");
    errno = 0;
    EXPECT_EQ(openCommandPipe(R"(Z:\bin\pwd)", "r", "C:\\file.txt"), nullptr);
    EXPECT_EQ(errno, ENOTDIR);
    // A file gives ENOTDIR and a missing name ENOENT, so callers can tell them apart.
    EXPECT_EQ(openCommandPipe(R"(Z:\bin\pwd)", "r", "C:\\missing"), nullptr);
    EXPECT_EQ(errno, ENOENT);
}

} // namespace
