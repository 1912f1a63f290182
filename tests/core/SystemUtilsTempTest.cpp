#include "core/SystemUtilsTemp.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/Files.h"
#include "tests/support/TemporaryMachine.h"

namespace {

using SystemUtilsTemp = TemporaryMachine;

std::string take(PString*& text) {
    std::string result = PString::text(text) ? PString::text(text) : "<null>";
    PString::release(text);
    return result;
}

TEST_F(SystemUtilsTemp, TheTemporaryFolderIsTheUsersAndKept) {
    const std::string expected = machine_->folder(Platform::StandardFolder::Temp) + "\\";
    const char* first = KUtils::getTempDirPath();
    EXPECT_EQ(std::string(first), expected);
    EXPECT_EQ(KUtils::getTempDirPath(), first);
}

TEST_F(SystemUtilsTemp, UniqueFilesAreNewEmptyAndNamedAsAsked) {
    const std::string temp = KUtils::getTempDirPath();
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        PString* path = nullptr;
        ASSERT_NE(KUtils::createUniqueFile(path, temp.c_str(), "kelpuninst_", ".log"), nullptr);
        const std::string name = take(path);
        ASSERT_EQ(name.rfind(temp + "kelpuninst_", 0), 0u) << name;
        ASSERT_EQ(name.substr(name.size() - 4), ".log");
        const std::string random = name.substr(temp.size() + 11, name.size() - temp.size() - 15);
        EXPECT_FALSE(random.empty());
        EXPECT_EQ(random.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos);
        Platform::FileInfo info;
        ASSERT_EQ(Platform::getFileInfo(name, info), 0u);
        EXPECT_EQ(info.size, 0u);
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 20u);

    PString* plain = nullptr;
    ASSERT_NE(KUtils::createUniqueFile(plain, "C:\\", "x"), nullptr);
    EXPECT_EQ(take(plain).rfind("C:\\x", 0), 0u);
}

TEST_F(SystemUtilsTemp, AFolderThatCannotTakeTheFileGivesNoPathAtOnce) {
    PString* path = nullptr;
    EXPECT_EQ(KUtils::createUniqueFile(path, "C:\\Missing\\", "a", ".tmp"), nullptr);
    writeHostFile("drive_c/file", "x");
    EXPECT_EQ(KUtils::createUniqueFile(path, "C:\\file\\", "a"), nullptr);
}

} // namespace
