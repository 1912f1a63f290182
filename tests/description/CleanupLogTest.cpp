#include "description/CleanupLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TemporaryMachine.h"

namespace {

constexpr const char* kLogHost = "drive_c/Program Files/Common Files/TarvoGroup/tarvo_installs_cleanup.log";

std::vector<std::string> texts(const CleanupLog& log, int32_t group) {
    std::vector<std::string> result;
    const PStringArray& list = log.getGroup(group);
    for (int32_t index = 0; index < list.count; ++index)
        result.emplace_back(PString::text(list[index]));
    return result;
}

using CleanupLogTest = TemporaryMachine;

TEST_F(CleanupLogTest, TwoInstallationsMergeSortAndReadBack) {
    {
        CleanupLog first;
        first.addFile("C:\\Shared\\b.dll");
        first.addFile("C:\\Shared\\a.dll");
        first.addDirectory("C:\\Shared");
        first.addEnvironmentVariable("TOOLS");
        first.addFile("C:\\Shared\\b.dll");
        ASSERT_EQ(first.write(), 0); // the folder is created
    }
    {
        CleanupLog second;
        second.addFile("C:\\Shared\\c.dll");
        second.addFile("C:\\Shared\\a.dll");
        second.addEnvironmentVariable("\xC3\xA9" "DIT");
        second.addEnvironmentVariable("EDIT");
        CleanupLog onDisk;
        ASSERT_EQ(onDisk.read(), 0);
        second.merge(onDisk);
        ASSERT_EQ(second.write(), 0);
    }
    EXPECT_EQ(readHostFile(kLogHost), "FILE\tC:\\Shared\\a.dll\nFILE\tC:\\Shared\\b.dll\nFILE\tC:\\Shared\\c.dll\n"
                                      "DIR\tC:\\Shared\n"
                                      "ENV\tEDIT\nENV\tTOOLS\nENV\t\xC3\xA9" "DIT\n");
    CleanupLog back;
    ASSERT_EQ(back.read(), 0);
    EXPECT_TRUE(back.isSorted());
    EXPECT_EQ(texts(back, CleanupLog::kFile),
              (std::vector<std::string>{"C:\\Shared\\a.dll", "C:\\Shared\\b.dll", "C:\\Shared\\c.dll"}));
    EXPECT_EQ(texts(back, CleanupLog::kDirectory), std::vector<std::string>{"C:\\Shared"});
    EXPECT_EQ(texts(back, CleanupLog::kEnvironment), (std::vector<std::string>{"EDIT", "TOOLS", "\xC3\xA9" "DIT"}));
    EXPECT_TRUE(back.getGroup(CleanupLog::kUnknown).count == 0);
}

TEST_F(CleanupLogTest, LinesThatAreNoItemSurviveReadingMergingAndWriting) {
    const std::string longLine = "NOTE " + std::string(5000, 'x') + "FILE\tC:\\Windows\\win.ini";
    writeHostFile(kLogHost, "FILE\t\t\tC:\\A\\one.txt\r\n"
                            "file\tC:\\A\\lower.txt\n"
                            "FILE C:\\A\\space.txt\n"
                            "FILE\n"
                            "FILEX\tC:\\A\\other.txt\n"
                            "\n  \n" +
                                longLine + "\n"
                                           "DIR\tC:\\A");
    CleanupLog onDisk;
    ASSERT_EQ(onDisk.read(), 0);
    EXPECT_EQ(texts(onDisk, CleanupLog::kFile), std::vector<std::string>{"C:\\A\\one.txt"});
    EXPECT_EQ(texts(onDisk, CleanupLog::kDirectory), std::vector<std::string>{"C:\\A"});
    const std::vector<std::string> unknown{"FILE", "FILE C:\\A\\space.txt", "FILEX\tC:\\A\\other.txt", longLine,
                                           "file\tC:\\A\\lower.txt"};
    EXPECT_EQ(texts(onDisk, CleanupLog::kUnknown), unknown);

    CleanupLog entries;
    entries.addUnknown("FILE");
    entries.merge(onDisk);
    ASSERT_EQ(entries.write(), 0);
    std::string expected = "FILE\tC:\\A\\one.txt\nDIR\tC:\\A\n";
    for (const std::string& line : unknown)
        expected += line + "\n";
    EXPECT_EQ(readHostFile(kLogHost), expected);
}

TEST_F(CleanupLogTest, RemovalTakesOutOneItemOfItsGroupOnly) {
    CleanupLog log;
    log.addFile("C:\\x");
    log.addDirectory("C:\\x");
    log.addUnknown("C:\\x");
    log.addFile("C:\\y");
    log.removeFile("C:\\x");
    log.removeFile("C:\\X");
    log.removeItem(CleanupLog::kUnknown, "C:\\x");
    log.removeEnvironmentVariable(nullptr);
    EXPECT_EQ(texts(log, CleanupLog::kFile), std::vector<std::string>{"C:\\y"});
    EXPECT_EQ(texts(log, CleanupLog::kDirectory), std::vector<std::string>{"C:\\x"});
    EXPECT_EQ(texts(log, CleanupLog::kUnknown), std::vector<std::string>{"C:\\x"});
    log.clear();
    EXPECT_TRUE(log.isSorted());
    EXPECT_EQ(log.getGroup(CleanupLog::kFile).count, 0);
}

TEST_F(CleanupLogTest, AMissingFileIsAnErrorAndChangesNothing) {
    CleanupLog log;
    log.addFile("C:\\kept");
    EXPECT_EQ(log.read(), -1);
    EXPECT_EQ(log.readFrom(nullptr), -1);
    EXPECT_EQ(log.writeTo(""), -1);
    EXPECT_EQ(texts(log, CleanupLog::kFile), std::vector<std::string>{"C:\\kept"});
    EXPECT_FALSE(log.isSorted());
    // A folder that cannot be made: the file under it is not written.
    writeHostFile("drive_c/blocker", "a file");
    EXPECT_EQ(log.writeTo("C:\\blocker\\log.txt"), -1);
}

} // namespace
