#include "app/UninstallationMain.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/CallbackContext.h"
#include "app/CommandLineArguments.h"
#include "core/PFileConsole.h"
#include "core/SystemUtilsTemp.h"
#include "platform/Environment.h"
#include "platform/ErrorCodes.h"
#include "platform/NamedEvents.h"
#include "tests/app/DialogManagerTestSupport.h"
#include "tests/helpers/TestToolRecord.h"

namespace {

constexpr const char* kInstallHost = "drive_c/Program Files/Flow Test";

class UninstallationMain : public DialogRunFixture {
protected:
    void SetUp() override {
        DialogRunFixture::SetUp();
        ASSERT_EQ(Platform::NamedEvent::create("KelpUninstallerEnd", ended), 0u);
        temporaryHost = host("drive_c/Users/" + machine_->userName() + "/AppData/Local/Temp");
    }

    // The run's objects as userInterfaceCallback hands them to the main routine.
    CallbackContext context(Installer& runInstaller, DialogManager* manager) {
        runInstaller.setLogSink(&runLog, 0);
        CallbackContext result;
        result.arguments = &arguments;
        result.log = &runLog;
        result.installer = &runInstaller;
        result.userInterface = &ui;
        result.dialogManager = manager;
        return result;
    }

    void setUninstall(const char* log, const char* app) {
        arguments.isUninstall = 1;
        std::snprintf(arguments.uninstallLog, sizeof arguments.uninstallLog, "%s", log);
        arguments.hasUninstallApp = 1;
        std::snprintf(arguments.uninstallApp, sizeof arguments.uninstallApp, "%s", app);
    }

    // The hand-off copies left in the temporary folder.
    std::vector<std::string> copies() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(temporaryHost)) {
            if (entry.path().filename().string().rfind("kelpuninst_", 0) == 0)
                names.push_back(entry.path().filename().string());
        }
        return names;
    }

    bool endSignalled() { return ended->wait(0) == Platform::kErrorSuccess; }

    CommandLineArguments arguments;
    PFileConsole runLog;
    std::unique_ptr<Platform::NamedEvent> ended;
    std::string temporaryHost;
};

TEST_F(UninstallationMain, TheParentRunsItsCopyWithTheUninstallOptionsAndEndsWithItsResult) {
    writeHostFile("drive_c/App/install.log", "the action log");
    installTestTool(host("drive_c/Tools/tool.exe"));
    const std::string record = folder_ + "/child.record";
    ASSERT_EQ(Platform::setEnvironmentVariable("TEST_TOOL_RECORD", record), 0u);
    setUninstall("C:\\App\\install.log", "Flow Test");
    arguments.gui = 0;
    arguments.quiet = 1;
    arguments.autoMode = 1;
    Wini parent(true);
    CallbackContext run = context(parent, nullptr);

    handOffUninstallation(error_, run, "C:\\Tools\\tool.exe");
    Platform::setEnvironmentVariable("TEST_TOOL_RECORD", "");
    EXPECT_EQ(KUtils::getErrorCode(error_), 1);
    EXPECT_EQ(errorText().find("All fine") != std::string::npos, true) << errorText();
    EXPECT_TRUE(ui.hasResult());
    EXPECT_EQ(ui.result(), 0);
    endUninstallRun(arguments, run, 0);
    // A child that ends signals the end itself.
    EXPECT_FALSE(endSignalled());

    const std::vector<ToolRun> runs = readToolRuns(record);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].complete);
    const std::vector<std::string>& given = runs[0].arguments;
    ASSERT_EQ(given.size(), 6u);
    const std::string temporary = KUtils::getTempDirPath();
    EXPECT_EQ(given[0].rfind("-uninstall=" + temporary + "kelpuninst_", 0), 0u) << given[0];
    EXPECT_EQ(given[0].substr(given[0].size() - 4), ".log");
    EXPECT_EQ((std::vector<std::string>(given.begin() + 1, given.end())),
              (std::vector<std::string>{"-uninstallApp=Flow Test", "-child", "-gui=0", "-quiet=1", "-auto"}));
    EXPECT_EQ(runs[0].workingDirectory, temporaryHost);
    // Once the child has ended, its copies are gone.
    EXPECT_TRUE(copies().empty());
}

TEST_F(UninstallationMain, AChildKilledBySignalFailsTheParentWhichSignalsTheEndAndRemovesTheCopies) {
    writeHostFile("drive_c/App/install.log", "the action log");
    writeHostFile("drive_c/Tools/killed.exe", "#!/bin/sh\nkill -9 $$\n");
    // Copies that a killed parent left are removed too.
    writeHostFile("drive_c/Users/" + machine_->userName() + "/AppData/Local/Temp/kelpuninst_left.log", "old");
    setUninstall("C:\\App\\install.log", "Flow Test");
    Wini parent(true);
    CallbackContext run = context(parent, nullptr);

    handOffUninstallation(error_, run, "C:\\Tools\\killed.exe");
    EXPECT_EQ(KUtils::getErrorCode(error_), 1);
    EXPECT_EQ(ui.result(), 128 + 9);
    endUninstallRun(arguments, run, 0);
    EXPECT_TRUE(endSignalled());
    EXPECT_FALSE(endSignalled());
    EXPECT_TRUE(copies().empty());
}

TEST_F(UninstallationMain, AFailedHandOffSignalsTheEndAndLeavesNoCopies) {
    setUninstall("C:\\App\\missing.log", "Flow Test");
    Wini parent(true);
    CallbackContext run = context(parent, nullptr);
    handOffUninstallation(error_, run, "C:\\Tools\\tool.exe");
    EXPECT_EQ(KUtils::getErrorCode(error_), -2);
    EXPECT_TRUE(endSignalled());
    endUninstallRun(arguments, run, 0);
    EXPECT_FALSE(endSignalled());  // once only
    EXPECT_TRUE(copies().empty());

    KUtils::releaseError(error_);
    writeHostFile("drive_c/App/install.log", "log");
    setUninstall("C:\\App\\install.log", "Flow Test");
    handOffUninstallation(error_, run, "C:\\Tools\\missing.exe");
    EXPECT_EQ(KUtils::getErrorCode(error_), -4);
    EXPECT_TRUE(endSignalled());
    EXPECT_TRUE(copies().empty());
}

TEST_F(UninstallationMain, WithoutTheApplicationNameNothingIsHandedOff) {
    arguments.isUninstall = 1;
    Wini parent(true);
    CallbackContext run = context(parent, nullptr);
    uninstallationMain(error_, run);
    EXPECT_EQ(KUtils::getErrorCode(error_), -1);
    EXPECT_NE(errorText().find("Action log and uninstall app name are required, but were not specified."),
              std::string::npos);
}

TEST_F(UninstallationMain, TheChildRemovesOnlyTheHandOffCopiesAndThenSignalsTheEnd) {
    writeHostFile("drive_c/Users/" + machine_->userName() + "/AppData/Local/Temp/kelpuninst_abc.log", "copy");
    writeHostFile("drive_c/App/install.log", "the installed log");
    Wini child(true);
    CallbackContext run = context(child, nullptr);
    arguments.child = 1;
    setUninstall("C:\\App\\install.log", "Flow Test");
    endUninstallRun(arguments, run, 0);
    EXPECT_TRUE(hostExists("drive_c/App/install.log"));  // not a copy of the hand-off
    EXPECT_TRUE(endSignalled());

    setUninstall((std::string(KUtils::getTempDirPath()) + "kelpuninst_abc.log").c_str(), "Flow Test");
    endUninstallRun(arguments, run, 0);
    EXPECT_TRUE(copies().empty());
    EXPECT_TRUE(endSignalled());
}

// An installation made with `installFlow`, then a child run as the hand-off starts it, on a copy of the
// installed log, through `uninstallFlow`.
class ChildUninstallation : public UninstallationMain {
protected:
    void install(const std::string& installFlow, const std::string& uninstallFlow) {
        const std::string files = "<FN Dest='[INSTALLDIR]' Alias='readme'>readme.txt</FN>"
                                  "<FN Dest='[INSTALLDIR]\\uninstall'>install.xml</FN>";
        std::string xml = description(installFlow, files);
        xml.insert(xml.rfind("</TarvoGroupInstallation>"), "<UninstallDialogs>" + uninstallFlow + "</UninstallDialogs>");
        open(xml, {{"readme", "read me"}});
        run();
        ASSERT_TRUE(hostExists(std::string(kInstallHost) + "/readme.txt"));
        ASSERT_EQ(dialogs->hasErrors(), 0);
    }

    // uninstallationMain of the child: its chain.
    KUtils::ErrorRecord* uninstall() {
        const std::string logCopy = std::string(KUtils::getTempDirPath()) + "kelpuninst_child.log";
        EXPECT_TRUE(installer->copyFile("C:\\Program Files\\Flow Test\\uninstall\\install.log", logCopy.c_str()));
        childUI.installer = &uninstaller;
        childUI.setDialogManager(&childDialogs);
        EXPECT_EQ(uninstaller.getVariableManager()->init(error_, "HostInstallation", &uninstaller, &log), nullptr);
        childRun = context(uninstaller, &childDialogs);
        childRun.userInterface = &childUI;
        arguments.child = 1;
        arguments.gui = 1;
        setUninstall(logCopy.c_str(), "Flow Test");
        return uninstallationMain(error_, childRun);
    }

    void TearDown() override {
        uninstaller.shutdown();
        UninstallationMain::TearDown();
    }

    static constexpr const char* kFlow = "<Welcome/><CopyProgress Special='Busy;AutoNext'/><Finish Special='Finish'/>";
    Wini uninstaller{true};
    ScriptedUI childUI;
    DialogManager childDialogs{&uninstaller, &childUI, &log};
    CallbackContext childRun;
};

TEST_F(ChildUninstallation, RemovesWhatTheInstallationMadeAndItsCopiesThenSignalsTheEnd) {
    install(kFlow, kFlow);
    EXPECT_EQ(uninstall(), nullptr) << errorText();
    EXPECT_EQ(childUI.pageNames(), (std::vector<std::string>{"Welcome", "CopyProgress", "Finish"}));
    EXPECT_EQ(childDialogs.hasErrors(), 0) << log.text;
    EXPECT_FALSE(hostExists(kInstallHost));
    endUninstallRun(arguments, childRun, 0);
    EXPECT_TRUE(copies().empty());
    EXPECT_TRUE(endSignalled());
}

TEST_F(ChildUninstallation, InitialisesInlineEvenForAnAsynchronousInterface) {
    install(kFlow, kFlow);
    childUI.asynchronous = true;
    childUI.script = [](DialogManager& flow) { flow.showFirstDialog(); };
    EXPECT_EQ(uninstall(), nullptr) << errorText();
    EXPECT_EQ(childUI.pageNames(), (std::vector<std::string>{"Welcome"}));
    EXPECT_TRUE(childUI.events.empty());
}

TEST_F(ChildUninstallation, UnregistersTheProductAndRefusesToRegisterIt) {
    install("<Welcome/><RegisterApplication/><CopyProgress Special='Busy;AutoNext'/><Finish Special='Finish'/>",
            "<Welcome/><UnregisterApplication/><RegisterApplication/><Finish Special='Finish'/>");
    ASSERT_TRUE(installer->hasUninstallEntry("Flow Test", false));
    EXPECT_EQ(uninstall(), nullptr) << errorText();
    EXPECT_FALSE(installer->hasUninstallEntry("Flow Test", false));
    EXPECT_TRUE(log.contains("WARNING: Tried to register application during uninstallation")) << log.text;
    EXPECT_EQ(childDialogs.hasErrors(), 1);
}

} // namespace
