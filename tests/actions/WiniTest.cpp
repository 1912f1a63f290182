#include "actions/windows/Wini.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/SystemUtilsFiles.h"
#include "core/SystemUtilsTemp.h"
#include "tests/support/TemporaryMachine.h"

TEST(Wini, KeepsItsSettingsAndTheMachineWideFlag) {
    Wini machineWide(3, 1, 1, true);
    EXPECT_EQ(machineWide.debugLevel(), 3u);
    EXPECT_EQ(machineWide.gui(), 1u);
    EXPECT_EQ(machineWide.ignoreErrors(), 1u);
    EXPECT_TRUE(machineWide.isPerMachine());
    char path[Installer::kPathSize] = "x";
    EXPECT_TRUE(machineWide.getConfigFilePath(path, sizeof path));
    EXPECT_STREQ(path, "");

    Wini perUser(false);
    EXPECT_EQ(perUser.debugLevel(), 0u);
    EXPECT_EQ(perUser.gui(), 0u);
    EXPECT_FALSE(perUser.isMachineWide());
}

using WiniTemporaryNames = TemporaryMachine;

TEST_F(WiniTemporaryNames, EachNameIsNewAndLiesInTheTemporaryFolderWithoutAFile) {
    Wini installer(true);
    Installer& engine = installer;
    char first[Installer::kPathSize];
    char second[Installer::kPathSize];
    ASSERT_EQ(engine.getTempFileName(first, sizeof first), 0);
    ASSERT_EQ(installer.getTemporaryFileName(second, sizeof second), 0);
    EXPECT_STRNE(first, second);

    const std::string folder = KUtils::getTempDirPath();
    for (const std::string& name : {std::string(first), std::string(second)}) {
        ASSERT_EQ(name.rfind(folder, 0), 0u) << name;
        const std::string file = name.substr(folder.size());
        EXPECT_EQ(file.rfind("kli", 0), 0u) << file;
        EXPECT_EQ(file.substr(file.size() - 4), ".TMP") << file;
        EXPECT_EQ(file.find_first_not_of("0123456789ABCDEF", 3), file.size() - 4) << file;
        EXPECT_FALSE(KUtils::fileExists(name.c_str())) << name;
    }
}

TEST_F(WiniTemporaryNames, ANameThatDoesNotFitIsRefused) {
    Wini installer(true);
    char small[8] = "x";
    EXPECT_EQ(installer.getTemporaryFileName(small, sizeof small), -1);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(installer.getTemporaryFileName(nullptr, 10), -1);
}
