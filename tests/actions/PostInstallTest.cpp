// The post-installation step (PostInstall programs once, the logged variables brought up to date,
// config.xml beside the installer on a console run) and the PreUninstall step.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/ErrorCodes.h"
#include "platform/File.h"

#include "tests/actions/EngineTestSupport.h"

namespace {

// A Windows installer that counts the action tags it is asked to run instead of running them.
class CountingWini : public Wini {
public:
    CountingWini() : Wini(true) {}
    int32_t runFiles(InstallerUI*, const char* tag) override {
        ran.push_back(tag);
        return 0;
    }
    std::vector<std::string> ran;
};

const std::string kFiles = std::string("<FileSet Name='Program'>") + EngineMachine::kDescriptionCopy + "</FileSet>";

class PostInstall : public EngineMachine {};

TEST_F(PostInstall, AConsoleRunWritesTheConfigurationFileBesideTheInstallerOnce) {
    auto installer = openInstallation(writeInstaller(description(kFiles), {}));
    ASSERT_EQ(installer->install(&ui), 0) << log.text;
    installer->getVariableManager()->setValue("DATADIR", "C:\\Program Files\\Tarvo\\Elsewhere");
    EXPECT_EQ(installer->createConfigFile(&ui), 0);
    const std::string config = readHostFile("drive_c/Setup/config.xml");
    EXPECT_NE(config.find("<DefValues>"), std::string::npos) << config;
    EXPECT_NE(config.find("C:\\Program Files\\Tarvo\\Elsewhere"), std::string::npos) << config;
    EXPECT_EQ(ui.runningText.back(), " -configFile=\"C:\\Setup\\config.xml\" {-ignoreErrors=1}");
    // The log carries the variables as they are now.
    const std::string actionLog = readHostFile(std::string(kInstallHost) + "/uninstall/install.log");
    EXPECT_NE(actionLog.find("VAR\tDATADIR\tC:\\Program Files\\Tarvo\\Elsewhere\r\n"), std::string::npos);

    Platform::deleteFile("C:\\Setup\\config.xml");
    EXPECT_EQ(installer->createConfigFile(&ui), 0);
    EXPECT_FALSE(hostExists("drive_c/Setup/config.xml"));
}

TEST_F(PostInstall, AnInstallerInAHostFolderWritesItsConfigurationFileThereAndNothingElse) {
    const std::string setup = writeInstaller(description(kFiles), {});
    const std::filesystem::path downloads = std::filesystem::path(folder_) / "downloads";
    std::filesystem::create_directories(downloads);
    std::filesystem::copy_file(host("drive_c/Setup/setup.exe"), downloads / "setup.exe");
    std::string hostSetup = "Z:" + (downloads / "setup.exe").string();
    std::replace(hostSetup.begin(), hostSetup.end(), '/', '\\');
    auto installer = openInstallation(hostSetup);
    ASSERT_EQ(installer->install(&ui), 0) << log.text;
    EXPECT_EQ(installer->createConfigFile(&ui), 0);
    EXPECT_TRUE(std::filesystem::exists(downloads / "config.xml")) << log.text;
    EXPECT_TRUE(ui.messages.empty());
    // The allowance is that one file's.
    Platform::File other;
    const std::string beside = hostSetup.substr(0, hostSetup.size() - 9) + "other.txt";
    EXPECT_EQ(other.open(beside, Platform::FileOpenOptions::writing()), Platform::kErrorAccessDenied);
}

TEST_F(PostInstall, AConfigurationFileThatCannotBeWrittenIsReportedWithItsPathAndReason) {
    auto installer = openInstallation(writeInstaller(description(kFiles), {}));
    ASSERT_EQ(installer->install(&ui), 0) << log.text;
    writeHostFile("drive_c/Setup/config.xml", "an earlier one");
    ASSERT_EQ(machine_->lockPath("C:\\Setup\\config.xml"), 0u);
    EXPECT_EQ(installer->createConfigFile(&ui), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].rfind("The installer could not create configuration file! (C:\\Setup\\config.xml: ", 0), 0u)
        << ui.messages[0];
    EXPECT_NE(ui.messages[0].find("used by another process"), std::string::npos) << ui.messages[0];
    EXPECT_EQ(readHostFile("drive_c/Setup/config.xml"), "an earlier one");
}

TEST_F(PostInstall, AGraphicalRunARunFromAConfigurationFileAndAFalseConditionWriteNone) {
    const std::string plain = writeInstaller(description(kFiles), {}, "plain.exe");
    std::string xml = description(kFiles);
    xml.replace(xml.find("</Uninstall>"), 12, "</Uninstall><GlobalSettings><CreateConfigFile>0</CreateConfigFile>"
                                              "</GlobalSettings>");
    const std::string suppressed = writeInstaller(xml, {}, "suppressed.exe");
    for (int run = 0; run < 3; ++run) {
        auto installer = openInstallation(run == 2 ? suppressed : plain);
        if (run == 0)
            installer->setGraphicalUI(1);
        if (run == 1)
            installer->setConfigFilePath("C:\\Setup\\given.xml");
        EXPECT_EQ(installer->createConfigFile(&ui), 0);
        EXPECT_FALSE(hostExists("drive_c/Setup/config.xml")) << run;
    }
}

TEST_F(PostInstall, ThePostInstallAndPreUninstallProgramsRunOnce) {
    CountingWini installer;
    KUtils::ErrorRecord* error = nullptr;
    ASSERT_EQ(installer.description().parseTextStrict(
                  error, "<TarvoGroupInstallation><PostInstall/><PreUninstall/></TarvoGroupInstallation>", -1,
                  PXML::kAllChecks),
              nullptr);
    installer.setGraphicalUI(1);
    installer.createConfigFile(nullptr);
    installer.createConfigFile(nullptr);
    installer.runPreUninstall(nullptr);
    EXPECT_EQ(installer.runPreUninstall(nullptr), 0);
    // The uninstallation asks for the PreUninstall programs too; they ran already.
    installer.uninstall(nullptr, false);
    const std::vector<std::string> expected = {"PostInstall", "PreUninstall"};
    EXPECT_EQ(installer.ran, expected);
}

} // namespace
