// The post-installation step (PostInstall programs once, the logged variables brought up to date,
// config.xml beside the installer on a console run) and the PreUninstall step.
#include <gtest/gtest.h>

#include <string>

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
