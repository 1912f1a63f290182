/*
 * Checks that openCFile gives C streams the Windows behaviour: text modes translate line ends, and
 * failures set errno. The tests write through the stream and read the host file, or the reverse,
 * so that the raw bytes are visible on one side.
 */
#include "platform/CFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "tests/support/TemporaryMachine.h"

using namespace Platform;

namespace {

using CFile = TemporaryMachine;

std::string readAll(std::FILE* file) {
    std::string content;
    // The int keeps a 0xFF byte distinct from EOF.
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        content += static_cast<char>(c);
    return content;
}

TEST_F(CFile, TextModeTranslatesLineEndsBothWays) {
    std::FILE* file = openCFile("C:\\t.txt", "w");
    ASSERT_NE(file, nullptr);
    std::fputs("a\nb\r\nc", file);
    std::fclose(file);
    // Each \n gains a \r, even one that already had it, so \r\n becomes \r\r\n.
    EXPECT_EQ(readHostFile("drive_c/t.txt"), "a\r\nb\r\r\nc");

    writeHostFile("drive_c/u.txt", "x\r\ny\n\r\r\nz\r");
    file = openCFile("C:\\u.txt", "rt");
    ASSERT_NE(file, nullptr);
    // Reading drops a \r only directly before \n: \r\r\n keeps its first \r, and a lone \r at the
    // end survives.
    EXPECT_EQ(readAll(file), "x\ny\n\r\nz\r");
    std::fclose(file);
}

TEST_F(CFile, AppendingAddsAtTheEndAndPlusReadsBack) {
    writeHostFile("drive_c/log.txt", "one\r\n");
    std::FILE* file = openCFile("C:\\log.txt", "a+");
    ASSERT_NE(file, nullptr);
    std::fputs("two\n", file);
    std::fflush(file);
    std::rewind(file);
    EXPECT_EQ(readAll(file), "one\ntwo\n");
    std::fclose(file);
    EXPECT_EQ(readHostFile("drive_c/log.txt"), "one\r\ntwo\r\n");
}

TEST_F(CFile, ExclusiveCreationRefusesAnExistingFile) {
    writeHostFile("drive_c/x.bin", "");
    errno = 0;
    EXPECT_EQ(openCFile("C:\\x.bin", "wbx"), nullptr);
    EXPECT_EQ(errno, EEXIST);
    std::FILE* created = openCFile("C:\\y.bin", "wx");
    EXPECT_NE(created, nullptr);
    if (created)
        std::fclose(created);
}

TEST_F(CFile, ModesAndPathsAreChecked) {
    errno = 0;
    EXPECT_EQ(openCFile("C:\\a<b", "r"), nullptr);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(openCFile("C:\\a", ""), nullptr);
    EXPECT_EQ(errno, EINVAL);
    // A folder opened for writing reports EACCES, where a plain POSIX open would say EISDIR.
    EXPECT_EQ(openCFile("C:\\Users", "w"), nullptr);
    EXPECT_EQ(errno, EACCES);
}

} // namespace
