/*
 * Checks the rewriting of a text file through a temporary copy. The rewriter copies the target,
 * offers the copy as input() and opens the emptied target as output(); when it goes out of scope
 * the copy is removed. If any step before that opening fails, output() is null and the target
 * keeps its bytes.
 */
#include "description/FileRewriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/SystemUtilsFiles.h"
#include "tests/description/InstallerTestSupport.h"

namespace {

using FileRewriterTest = TemporaryMachine;

TEST_F(FileRewriterTest, GivesTheOldLinesAndAnEmptiedTarget) {
    writeHostFile("drive_c/App/app.ini", "[Main]\nKey=1\n");
    TestInstaller installer;
    std::string temporary;
    {
        FileRewriter rewriter(installer, "C:\\App\\app.ini");
        ASSERT_TRUE(rewriter.isReady());
        // The name is kept outside the scope, because the removal can be checked only after the
        // rewriter is gone.
        temporary = rewriter.temporaryName();
        EXPECT_TRUE(KUtils::fileExists(temporary.c_str()));
        char line[64];
        std::string copied;
        while (std::fgets(line, sizeof line, rewriter.input())) {
            copied += line;
            std::fputs(line, rewriter.output());
            if (std::strncmp(line, "[Main]", 6) == 0)
                std::fputs("Added=2\n", rewriter.output());
        }
        EXPECT_EQ(copied, "[Main]\nKey=1\n");
    }
    // Read after the scope has ended. Lines are written with "\n" and land in the file as "\r\n",
    // the untouched ones too.
    EXPECT_EQ(readHostFile("drive_c/App/app.ini"), "[Main]\r\nAdded=2\r\nKey=1\r\n");
    EXPECT_FALSE(KUtils::fileExists(temporary.c_str()));
}

TEST_F(FileRewriterTest, AFailedCopyLeavesTheTargetAsItWas) {
    writeHostFile("drive_c/App/app.ini", "[Main]\nKey=1\n");
    TestInstaller installer;
    installer.failTempNames = true;
    {
        FileRewriter rewriter(installer, "C:\\App\\app.ini");
        EXPECT_FALSE(rewriter.isReady());
        EXPECT_EQ(rewriter.output(), nullptr);
    }
    EXPECT_EQ(readHostFile("drive_c/App/app.ini"), "[Main]\nKey=1\n");

    // The temporary copy cannot be written: the target is not opened for writing.
    installer.failTempNames = false;
    installer.fixedTempName = "C:\\NoSuchFolder\\copy.tmp";
    {
        FileRewriter rewriter(installer, "C:\\App\\app.ini");
        EXPECT_FALSE(rewriter.copySucceeded());
        EXPECT_EQ(rewriter.output(), nullptr);
    }
    EXPECT_EQ(readHostFile("drive_c/App/app.ini"), "[Main]\nKey=1\n");
    // Cleared so that the next rewriter fails on its missing source and not on the temporary name.
    installer.fixedTempName.clear();

    // A target that cannot be read is neither copied nor opened for writing.
    FileRewriter missing(installer, "C:\\App\\missing.ini");
    EXPECT_FALSE(missing.copySucceeded());
    EXPECT_EQ(missing.output(), nullptr);
    // Opening for writing would have created the file, so its absence shows that the target was
    // not opened.
    EXPECT_FALSE(hostExists("drive_c/App/missing.ini"));
}

} // namespace
