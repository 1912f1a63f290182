#include "core/InstallerFileUtils.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "tests/support/TemporaryMachine.h"

namespace {

using InstallerFileOps = TemporaryMachine;

TEST_F(InstallerFileOps, FileFunctionsGiveRunTimeResults) {
    writeHostFile("drive_c/a.txt", "a");
    writeHostFile("drive_c/b.txt", "b");
    errno = 0;
    EXPECT_EQ(InstallerFileUtils::renameFile("C:\\a.txt", "C:\\b.txt"), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(InstallerFileUtils::renameFile("C:\\a.txt", "C:\\c.txt"), 0);
    EXPECT_EQ(readHostFile("drive_c/c.txt"), "a");
    EXPECT_EQ(InstallerFileUtils::removeFile("C:\\c.txt"), 0);
    EXPECT_EQ(InstallerFileUtils::unlinkFile("C:\\c.txt"), -1);
    EXPECT_EQ(errno, ENOENT);

    ASSERT_EQ(machine_->lockPath("C:\\b.txt"), 0u);
    EXPECT_EQ(InstallerFileUtils::removeFile("C:\\b.txt"), -1);
    EXPECT_EQ(errno, EACCES);

    std::filesystem::create_directories(host("drive_c/D/sub"));
    EXPECT_EQ(InstallerFileUtils::removeDirectory("C:\\D"), -1);
    EXPECT_EQ(errno, ENOTEMPTY);
    EXPECT_EQ(InstallerFileUtils::removeDirectory("C:\\D\\sub"), 0);
}

TEST_F(InstallerFileOps, FilesOpenByUtf8Name) {
    std::FILE* file = InstallerFileUtils::openFile("C:\\n\xc3\xa4me.log", "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("x", file);
    std::fclose(file);
    EXPECT_EQ(readHostFile("drive_c/n\xc3\xa4me.log"), "x");
    EXPECT_EQ(InstallerFileUtils::openFile("C:\\Missing\\x", "rb"), nullptr);
}

TEST_F(InstallerFileOps, APipeReadsTheOutputOfACommand) {
    std::FILE* pipe = InstallerFileUtils::openPipe("/bin/echo \"two words\" \\\\share", "r");
    ASSERT_NE(pipe, nullptr);
    char line[64] = {};
    ASSERT_NE(std::fgets(line, sizeof line, pipe), nullptr);
    EXPECT_STREQ(line, "two words \\\\share\n");
    EXPECT_EQ(InstallerFileUtils::closePipe(pipe), 0);

    pipe = InstallerFileUtils::openPipe("/bin/sh -c \"exit 3\"", "rt");
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(InstallerFileUtils::closePipe(pipe), 3);
}

TEST_F(InstallerFileOps, APipeToAMissingProgramFails) {
    errno = 0;
    EXPECT_EQ(InstallerFileUtils::openPipe("C:\\Tools\\missing.exe -x", "r"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(InstallerFileUtils::openPipe("/bin/echo", "x"), nullptr);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(InstallerFileUtils::openPipe("", "r"), nullptr);
}

} // namespace
