#include "core/InstallerFileUtils.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TemporaryMachine.h"

namespace {

using KUtils::ErrorRecord;
using InstallerFileSpace = TemporaryMachine;

std::string take(PString* text) {
    std::string result = PString::text(text) ? PString::text(text) : "<null>";
    PString::release(text);
    return result;
}

std::string commonRoot(const char* first, const char* second) {
    PString* a = nullptr;
    PString* b = nullptr;
    PString::fromText(a, first);
    PString::fromText(b, second);
    std::string root = take(InstallerFileUtils::getCommonPathRoot(a, b));
    PString::release(a);
    PString::release(b);
    return root;
}

TEST(InstallerFilePaths, CommonRootsEndAtSeparatorsAndIgnoreCase) {
    struct Case {
        const char* first;
        const char* second;
        const char* root;
    };
    const Case cases[] = {
        {"C:\\a", "C:\\ab", "C:\\"},
        {"C:\\Program Files\\A", "C:\\Temp", "C:\\"},
        {"C:\\Program Files\\A\\bin", "c:/program files/a/lib", "C:\\Program Files\\A"},
        {"C:\\a", "C:\\a\\b", "C:\\a"},
        {"C:\\a\\", "C:\\A\\b", "C:\\a"},
        {"C:\\a", "D:\\a", "<null>"},
        {"\\\\srv\\share\\x", "\\\\srv\\share\\y", "\\\\srv\\share"},
        {"\\\\srv\\one\\x", "\\\\srv\\two\\x", "<null>"},
        {"", "C:\\a", "<null>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(commonRoot(c.first, c.second), c.root) << c.first << " | " << c.second;
    EXPECT_EQ(InstallerFileUtils::getCommonPathRoot(nullptr, nullptr), nullptr);
}

TEST_F(InstallerFileSpace, TheNearestExistingFolderAnswersForAMissingOne) {
    writeHostFile("drive_c/Program Files/Tarvo/keep", "");
    EXPECT_EQ(take(InstallerFileUtils::findExistingParent("C:\\Program Files\\Tarvo\\New\\Deeper")),
              "C:\\Program Files\\Tarvo");
    EXPECT_EQ(take(InstallerFileUtils::findExistingParent("C:\\Program Files")), "C:\\Program Files");
    EXPECT_EQ(take(InstallerFileUtils::findExistingParent("nowhere-relative")), "<null>");
    // A drive the machine lacks ends the search at its root instead of circling there.
    EXPECT_EQ(take(InstallerFileUtils::findExistingParent("Q:\\x\\y")), "<null>");
    EXPECT_EQ(take(InstallerFileUtils::findExistingParent("Q:\\")), "<null>");

    ErrorRecord* error = nullptr;
    uint64_t freeBytes = 0;
    ASSERT_EQ(InstallerFileUtils::getDiskFreeSpace(error, "C:\\Program Files\\Tarvo\\New", freeBytes),
              nullptr);
    EXPECT_GT(freeBytes, 0u);
}

TEST_F(InstallerFileSpace, APathWithNoExistingParentHasNoFreeSpace) {
    ErrorRecord* error = nullptr;
    uint64_t freeBytes = 7;
    EXPECT_NE(InstallerFileUtils::getDiskFreeSpace(error, "nowhere-relative", freeBytes), nullptr);
    PString* text = KUtils::getErrorText(error);
    EXPECT_EQ(take(text),
              "[InstallerFileUtils::getDiskFreeSpace] -1: There is no parent directory of the chosen "
              "\"nowhere-relative\" directory that exists");
    KUtils::releaseError(error);
    EXPECT_EQ(freeBytes, 7u);
}

TEST_F(InstallerFileSpace, TheTemporaryFolderComesWithoutItsSeparator) {
    char buffer[512];
    ASSERT_EQ(getTempDirectory(buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), machine_->folder(Platform::StandardFolder::Temp));
    char small[8];
    EXPECT_EQ(getTempDirectory(small, sizeof small), 1);
    EXPECT_EQ(getTempDirectory(nullptr, 10), 1);
}

} // namespace
