#include "description/Installer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/description/InstallerTestSupport.h"
#include "tests/support/TemporaryMachine.h"

namespace {

TEST(Installer, StateChangesAreLoggedOnlyWhenVerbose) {
    TestInstaller installer;
    CapturingConsole log;
    EXPECT_EQ(installer.getState(), 0);
    installer.setLogSink(&log, 1);
    EXPECT_EQ(installer.setState(3), 0);
    EXPECT_TRUE(log.lines().empty());
    installer.setLogSink(&log, 2);
    installer.setInstallerState(5);
    installer.setState(5);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"\"INSTALLER_STATE\" changed to 5."});
    EXPECT_EQ(installer.getInstallerState(), 5);
    // The predefined variable reads the same state.
    char value[8] = "";
    installer.getPredefinedValue("INSTALLER_STATE", value, sizeof value);
    EXPECT_STREQ(value, "5");
}

// The fallback is the executable's folder in Windows form, which needs a machine.
using InstallerOnAMachine = TemporaryMachine;

TEST_F(InstallerOnAMachine, ConfigurationFileDirectoryFallsBackToTheExecutables) {
    TestInstaller installer;
    char buffer[16];
    EXPECT_EQ(installer.setConfigFileDir(nullptr), 1);
    EXPECT_EQ(installer.getConfigFileDir(nullptr, 16), 1);
    EXPECT_EQ(installer.getConfigFileDir(buffer, 0), 1);
    EXPECT_EQ(installer.setConfigFileDir("C:\\Configuration\\Folder"), 0);
    EXPECT_EQ(installer.getConfigFileDir(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "C:\\Configuratio");
    EXPECT_EQ(installer.setConfigFileDir(""), 0);
    char own[1560];
    EXPECT_EQ(installer.getConfigFileDir(own, sizeof own), 0);
    EXPECT_NE(own[0], '\0');
}

TEST(Installer, FontWeightsAreExactWords) {
    struct Case {
        const char* text;
        int32_t weight;
    };
    for (const Case& c : {Case{"Normal", 1}, Case{"Light", 2}, Case{"Bold", 3}, Case{"bold", 0}, Case{"", 0},
                          Case{nullptr, 0}})
        EXPECT_EQ(Installer::parseFontWeight(c.text), c.weight) << (c.text ? c.text : "(null)");
}

TEST(Installer, DefaultsBeforeAnythingIsRead) {
    TestInstaller installer;
    EXPECT_FALSE(installer.isMachineWide());
    EXPECT_TRUE(TestInstaller(true).isPerMachine());
    EXPECT_FALSE(installer.isUninstallMode());
    EXPECT_FALSE(installer.isInstalledCopy());
    EXPECT_EQ(installer.getPreviousInstallationState(), 0);
    EXPECT_EQ(installer.getColour(30), 0xffffffu);
    EXPECT_EQ(installer.getColour(-1), 0xffffffu);
    EXPECT_EQ(installer.getDiskSpaceEvaluator(), installer.getDiskSpaceEvaluator());
    ASSERT_NE(installer.getErrorList(), nullptr);
    EXPECT_EQ(installer.getErrorList()->count, 0);
    EXPECT_EQ(installer.findEmbeddedInstallation("addon"), -1);
    AliasData data;
    KUtils::ErrorRecord* error = nullptr;
    EXPECT_NE(installer.GetAliasData(error, "install.xml", data), nullptr);
    KUtils::releaseError(error);
}

TEST(Installer, ABorrowedErrorListIsNotFreed) {
    ErrorTextList borrowed(-1);
    {
        TestInstaller installer;
        installer.setErrorList(&borrowed);
        EXPECT_EQ(installer.getErrorList(), &borrowed);
    }
    EXPECT_EQ(borrowed.count, 0);
}

using InstallerFiles = TemporaryMachine;

TEST_F(InstallerFiles, UnpackDirectoryAndCopies) {
    TestInstaller installer;
    installer.setUnpackDirectory("C:\\Unpacked");
    EXPECT_TRUE(installer.isUnpackOnly());
    EXPECT_STREQ(PString::text(installer.unpackDirectory()), "C:\\Unpacked");
    installer.setUnpackDirectory(nullptr);
    EXPECT_NE(PString::text(installer.unpackDirectory()), nullptr);

    std::string content(3000, 'x');
    content += "end";
    writeHostFile("drive_c/Data/source.bin", content);
    EXPECT_TRUE(installer.copyFile("C:\\Data\\source.bin", "C:\\Data\\copy.bin"));
    EXPECT_EQ(readHostFile("drive_c/Data/copy.bin"), content);
    EXPECT_FALSE(installer.copyFile("C:\\Data\\missing.bin", "C:\\Data\\other.bin"));
    EXPECT_FALSE(hostExists("drive_c/Data/other.bin"));
    EXPECT_FALSE(installer.copyFile("C:\\Data\\source.bin", "C:\\Missing\\copy.bin"));
}

} // namespace
