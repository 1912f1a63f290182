/*
 * Checks what an installer object reports right after construction and which temporary file names
 * it hands out. The naming tests run on a temporary machine, so files can be looked up by their
 * Windows path and planted from the host side. They read a name as folder, "kli", hexadecimal
 * number and ".TMP", and rely on the number going up by one with each attempt.
 */
#include "actions/windows/Wini.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/PFileStream.h"
#include "core/SystemUtilsFiles.h"
#include "core/SystemUtilsTemp.h"
#include "tests/support/TemporaryMachine.h"

TEST(Wini, KeepsItsSettingsAndTheMachineWideFlag) {
    Wini machineWide(3, 1, 1, true);
    EXPECT_EQ(machineWide.debugLevel(), 3u);
    EXPECT_EQ(machineWide.gui(), 1u);
    EXPECT_EQ(machineWide.ignoreErrors(), 1u);
    EXPECT_TRUE(machineWide.isPerMachine());
    // The buffer starts with "x", so the empty string expected below proves that the call wrote to
    // it.
    char path[Installer::kPathSize] = "x";
    EXPECT_TRUE(machineWide.getConfigFilePath(path, sizeof path));
    EXPECT_STREQ(path, "");

    Wini perUser(false);
    EXPECT_EQ(perUser.debugLevel(), 0u);
    EXPECT_EQ(perUser.gui(), 0u);
    EXPECT_FALSE(perUser.isMachineWide());
}

using WiniTemporaryNames = TemporaryMachine;

TEST_F(WiniTemporaryNames, EachNameIsNewLiesInTheTemporaryFolderAndIsCreatedEmpty) {
    Wini installer(true);
    Installer& engine = installer;
    char first[Installer::kPathSize];
    char second[Installer::kPathSize];
    ASSERT_EQ(engine.getTempFileName(first, sizeof first), 0);
    ASSERT_EQ(installer.getTemporaryFileName(second, sizeof second), 0);
    EXPECT_STRNE(first, second);

    const std::string folder = KUtils::getTempDirPath();
    for (const std::string& name : {std::string(first), std::string(second)}) {
        // rfind with position 0 can match only at the start, so this is a prefix test. It asserts
        // because substr below throws if the name is shorter than the folder.
        ASSERT_EQ(name.rfind(folder, 0), 0u) << name;
        const std::string file = name.substr(folder.size());
        EXPECT_EQ(file.rfind("kli", 0), 0u) << file;
        EXPECT_EQ(file.substr(file.size() - 4), ".TMP") << file;
        // The search starts behind "kli" and must stop at the dot: in kli1A2F.TMP, 11 characters
        // long, that is index 7. Lower-case digits would stop it earlier.
        EXPECT_EQ(file.find_first_not_of("0123456789ABCDEF", 3), file.size() - 4) << file;
        // Created exclusively and empty, so that no other run takes the same name.
        EXPECT_TRUE(KUtils::fileExists(name.c_str())) << name;
        EXPECT_EQ(PFileStream::GetSizeByName(name.c_str()), 0) << name;
    }
}

TEST_F(WiniTemporaryNames, ANameWhoseFileAnotherRunMadeIsPassedOver) {
    Wini installer(true);
    char first[Installer::kPathSize];
    ASSERT_EQ(installer.getTemporaryFileName(first, sizeof first), 0);
    const std::string name = first;
    const size_t digits = name.rfind("kli") + 3;
    // Drops the four characters of ".TMP" and reads the rest as base 16, so kli1A2F.TMP gives
    // 6703.
    const unsigned number = static_cast<unsigned>(std::stoul(name.substr(digits, name.size() - 4 - digits), nullptr, 16));
    // Another process drew the next two numbers and made their files.
    for (unsigned taken : {number + 1, number + 2}) {
        char other[Installer::kPathSize];
        // The mask keeps the number in 16 bits, so FFFF is followed by 0, and %X prints it without
        // leading zeros.
        std::snprintf(other, sizeof other, "%s%X.TMP", name.substr(0, digits).c_str(), taken & 0xFFFF);
        writeHostFile("drive_c/Users/" + machine_->userName() + "/AppData/Local/Temp/" +
                          std::string(other).substr(name.rfind('\\') + 1),
                      "theirs");
    }
    char next[Installer::kPathSize];
    ASSERT_EQ(installer.getTemporaryFileName(next, sizeof next), 0);
    char expected[Installer::kPathSize];
    std::snprintf(expected, sizeof expected, "%s%X.TMP", name.substr(0, digits).c_str(), (number + 3) & 0xFFFF);
    EXPECT_STREQ(next, expected);
}

TEST_F(WiniTemporaryNames, ANameThatDoesNotFitIsRefused) {
    Wini installer(true);
    char small[8] = "x";
    // Eight bytes cannot hold the folder and the name. The refusal also empties the buffer, so no
    // cut-off path is left in it.
    EXPECT_EQ(installer.getTemporaryFileName(small, sizeof small), -1);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(installer.getTemporaryFileName(nullptr, 10), -1);
}
