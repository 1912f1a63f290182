/*
 * Checks Pack::writeFileInPlace, which writes to a neighbouring file named after the target plus
 * ".partial" and must not leave that file behind, whether it succeeds or fails. The tests write
 * through C: paths and look at the result through the host's drive_c folder. The third argument
 * names a file whose permissions the result takes, or is empty for none.
 */
#include "tools/pack/OutputFile.h"

#include "tests/support/TemporaryMachine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testing::HasSubstr;

std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

class OutputFileTest : public TemporaryMachine {};

TEST_F(OutputFileTest, WritesAndReplacesWithoutLeavingAPartialFile) {
    std::string error;
    ASSERT_TRUE(Pack::writeFileInPlace("C:\\out.bin", bytesOf("first"), {}, error)) << error;
    EXPECT_EQ(readHostFile("drive_c/out.bin"), "first");
    ASSERT_TRUE(Pack::writeFileInPlace("C:\\out.bin", bytesOf("second, longer"), {}, error)) << error;
    EXPECT_EQ(readHostFile("drive_c/out.bin"), "second, longer");
    // No bytes at all is valid content: the call succeeds and the earlier, longer content is gone.
    ASSERT_TRUE(Pack::writeFileInPlace("C:\\out.bin", {}, {}, error)) << error;
    EXPECT_EQ(readHostFile("drive_c/out.bin"), "");
    EXPECT_FALSE(hostExists("drive_c/out.bin.partial"));
}

TEST_F(OutputFileTest, TakesThePermissionsOfTheGivenFile) {
    namespace fs = std::filesystem;
    writeHostFile("drive_c/stub", "stub bytes");
    // The execute bit is what matters here, since a newly created data file does not normally have
    // it. Finding it on the installer shows that it came from the stub.
    fs::permissions(host("drive_c/stub"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    std::string error;
    ASSERT_TRUE(Pack::writeFileInPlace("C:\\installer", bytesOf("installer"), "C:\\stub", error)) << error;
    EXPECT_EQ(readHostFile("drive_c/installer"), "installer");
    EXPECT_NE(fs::status(host("drive_c/installer")).permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(OutputFileTest, AFailureLeavesTheTargetAsItWas) {
    std::filesystem::create_directories(host("drive_c/folder"));
    std::string error;
    EXPECT_FALSE(Pack::writeFileInPlace("C:\\folder", bytesOf("x"), {}, error));
    EXPECT_THAT(error, HasSubstr("C:\\folder: it is a folder"));
    EXPECT_TRUE(std::filesystem::is_directory(host("drive_c/folder")));
    EXPECT_FALSE(hostExists("drive_c/folder.partial"));

    // In a folder that does not exist the first step already fails, so the error names the partial
    // file and not the target.
    EXPECT_FALSE(Pack::writeFileInPlace("C:\\missing\\x.bin", bytesOf("x"), {}, error));
    EXPECT_THAT(error, HasSubstr("cannot create C:\\missing\\x.bin.partial"));
    // A permission source that cannot be used fails the whole write, and the partial file must be
    // gone afterwards.
    EXPECT_FALSE(Pack::writeFileInPlace("C:\\y.bin", bytesOf("x"), "C:\\no-stub", error));
    EXPECT_THAT(error, HasSubstr("from C:\\no-stub"));
    EXPECT_FALSE(hostExists("drive_c/y.bin.partial"));
}

} // namespace
