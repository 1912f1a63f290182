#include "core/InstallerFileUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/SystemUtilsFiles.h"
#include "tests/support/TemporaryMachine.h"

namespace {

using InstallerDirectories = TemporaryMachine;

TEST_F(InstallerDirectories, CreatesTheFoldersLeadingToAFileAndCountsThem) {
    uint32_t created = 99;
    ASSERT_EQ(InstallerFileUtils::createDirectories("C:\\a\\b\\file.txt", created), 0);
    EXPECT_EQ(created, 2u);
    EXPECT_TRUE(KUtils::isDirectory("C:\\a\\b"));
    EXPECT_FALSE(KUtils::fileExists("C:\\a\\b\\file.txt"));
    ASSERT_EQ(InstallerFileUtils::createDirectories("C:/a/b/c/", created), 0);
    EXPECT_EQ(created, 1u);
    EXPECT_EQ(InstallerFileUtils::createDirectories(nullptr, created), -1);
}

TEST_F(InstallerDirectories, NeverCreatesTheServerOfANetworkPath) {
    // A share is there or not; only folders below it can be made.
    std::filesystem::create_directories(host("unc/server/share"));
    uint32_t created = 0;
    ASSERT_EQ(InstallerFileUtils::createDirectories("\\\\server\\share\\dir\\f", created), 0);
    EXPECT_TRUE(KUtils::isDirectory("\\\\server\\share\\dir"));
    EXPECT_EQ(created, 1u);
}

TEST_F(InstallerDirectories, AFileInTheWayFailsTheCreation) {
    writeHostFile("drive_c/a", "file");
    EXPECT_EQ(InstallerFileUtils::createDirectories("C:\\a\\b\\f.txt"), -1);
}

TEST_F(InstallerDirectories, TheEmptyChainStopsAtTheFirstFolderWithOtherContent) {
    std::filesystem::create_directories(host("drive_c/P/D"));
    char top[64] = "";
    EXPECT_EQ(InstallerFileUtils::findTopEmptyDirectory("C:\\P\\D", top, sizeof top), 2);
    EXPECT_STREQ(top, "C:\\P");

    writeHostFile("drive_c/P/other.txt", "");
    EXPECT_EQ(InstallerFileUtils::findTopEmptyDirectory("C:\\P\\D\\", top, sizeof top), 1);
    EXPECT_STREQ(top, "C:\\P\\D");

    writeHostFile("drive_c/P/D/inner.txt", "");
    std::strcpy(top, "untouched");
    EXPECT_EQ(InstallerFileUtils::findTopEmptyDirectory("C:\\P\\D", top, sizeof top), 0);
    EXPECT_STREQ(top, "untouched");
}

TEST_F(InstallerDirectories, TheRootOfADriveIsNeverPartOfTheChain) {
    std::filesystem::create_directories(host("drive_c/Lonely"));
    // Make C:\ hold nothing but the chain.
    for (const auto& entry : std::filesystem::directory_iterator(host("drive_c")))
        if (entry.path().filename() != "Lonely")
            std::filesystem::remove_all(entry.path());
    char top[16];
    EXPECT_EQ(InstallerFileUtils::findTopEmptyDirectory("C:\\Lonely", top, sizeof top), 1);
    EXPECT_STREQ(top, "C:\\Lonely");
    EXPECT_EQ(InstallerFileUtils::removeEmptyDirectories("C:\\Lonely"), 1);
    EXPECT_TRUE(hostExists("drive_c"));
}

TEST_F(InstallerDirectories, RemovingTheEmptyChainLeavesTheRest) {
    std::filesystem::create_directories(host("drive_c/App/Lib/Sub/Leaf"));
    writeHostFile("drive_c/App/keep.txt", "");
    EXPECT_EQ(InstallerFileUtils::removeEmptyDirectories("C:/App/Lib/Sub/Leaf/"), 3);
    EXPECT_FALSE(hostExists("drive_c/App/Lib"));
    EXPECT_TRUE(hostExists("drive_c/App/keep.txt"));
    EXPECT_EQ(InstallerFileUtils::removeEmptyDirectories("C:\\App"), 0);
    EXPECT_EQ(InstallerFileUtils::removeEmptyDirectories("C:\\Gone"), 0);
}

TEST_F(InstallerDirectories, DeletesMatchingFilesThroughTheTree) {
    writeHostFile("drive_c/T/a.tmp", "");
    writeHostFile("drive_c/T/b.txt", "");
    writeHostFile("drive_c/T/sub/c.tmp", "");
    writeHostFile("drive_c/T/sub/deeper/d.TMP", "");
    EXPECT_EQ(InstallerFileUtils::deleteFiles("C:\\T", "*.tmp", true), 3);
    EXPECT_FALSE(hostExists("drive_c/T/sub"));
    EXPECT_TRUE(hostExists("drive_c/T/b.txt"));
    EXPECT_EQ(InstallerFileUtils::deleteFiles("C:\\Missing", "*", true), -1);
    EXPECT_EQ(InstallerFileUtils::deleteFiles("C:\\T", nullptr, true), -1);
}

TEST_F(InstallerDirectories, DeletingNeverDescendsThroughALink) {
    writeHostFile("drive_c/Outside/precious.tmp", "keep me");
    writeHostFile("drive_c/T/a.tmp", "");
    std::filesystem::create_directory_symlink(host("drive_c/Outside"), host("drive_c/T/link"));
    std::filesystem::create_directory_symlink(host("drive_c/Outside"), host("drive_c/T/matching.tmp"));
    EXPECT_EQ(InstallerFileUtils::deleteFiles("C:\\T", "*.tmp", true), 2);
    EXPECT_EQ(readHostFile("drive_c/Outside/precious.tmp"), "keep me");
    EXPECT_FALSE(hostExists("drive_c/T/matching.tmp")); // removed as a link
    EXPECT_TRUE(hostExists("drive_c/T/link"));
}

} // namespace
