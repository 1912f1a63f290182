/*
 * Follows an application's uninstall entry through its life: registered from a parsed description,
 * read back, removed, and used to start the uninstaller. The first fixture loads the description
 * into an installer and reads values straight from the test registry store, so results are not
 * judged by the installer's own lookups alone. The second fixture puts a recording test tool in
 * the uninstaller's place, which shows the arguments it received and the events it set. Error
 * texts and log lines are checked where a step fails.
 */
#include "actions/windows/Wini.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/actions/ActionLogTestSupport.h"
#include "tests/actions/RegistryTestMachine.h"
#include "tests/helpers/TestToolRecord.h"
#include "tests/support/RegistryDump.h"

namespace {

const std::string kEntry = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Viewer 2";

// The extra markup lands inside the inner ProductDesc, next to Fullname. The three version
// elements 2, 4 and 1 become the DisplayVersion "2.4.1", and [INSTALLDIR] is left for the
// installer to replace.
std::string description(const std::string& productExtra) {
    return "<TarvoGroupInstallation><Desc><ProductDesc><Fullname>Viewer 2</Fullname>" + productExtra +
           "</ProductDesc></Desc><ProductDesc><MajorVersion>2</MajorVersion><MinorVersion>4</MinorVersion>"
           "<MinestVersion>1</MinestVersion></ProductDesc>"
           "<Installation><Uninstall><InstallLogFile>C:\\App\\install.log</InstallLogFile>"
           "<UninstallCmd>[INSTALLDIR]\\uninstall.exe</UninstallCmd></Uninstall></Installation>"
           "</TarvoGroupInstallation>";
}

class WiniUninstallRegistration : public RegistryTestMachine {
protected:
    // The assertion ends only this helper when parsing fails, and the calling test goes on.
    // INSTALLDIR must be set before registering, because the uninstall command in the description
    // refers to it.
    void load(Wini& installer, const std::string& productExtra = "<Website>https://example.org</Website>") {
        KUtils::ErrorRecord* error = nullptr;
        ASSERT_EQ(installer.description().parseTextStrict(error, description(productExtra).c_str(), -1,
                                                          PXML::kAllChecks),
                  nullptr);
        installer.getVariableManager()->setValue("INSTALLDIR", "C:\\Program Files\\Viewer");
        installer.setLogSink(&log_, 2);
    }

    // A missing key and a missing value both give "<absent>", which keeps them apart from a value
    // that exists but is empty. A value of another type than REG_SZ fails the test, yet its text
    // is still returned.
    std::string text(Root root, const std::string& path, const std::string& name) {
        Platform::RegKey key;
        Platform::RegValue value;
        if (store_->openKey(Platform::RegKey::rootKey(root), path, View::Default, key) != 0 ||
            store_->queryValue(key, name, value) != 0)
            return "<absent>";
        EXPECT_EQ(value.type, Platform::kRegSz) << name;
        return Platform::registryStringText(value.data);
    }

    Wini machineWide_{0, 0, 0, true};
    Wini perUser_{0, 1, 0, false};
    LineSink log_;
};

TEST_F(WiniUninstallRegistration, RegisteringWritesEveryValueAndUnregisteringRemovesTheEntryAndNothingElse) {
    load(machineWide_);
    // The neighbour entry makes the Uninstall list exist before the snapshot, so the later
    // comparison shows that removal takes the entry alone and leaves the list and its other
    // entries. It has no Publisher, so it does not add to the count of 1 below.
    setString(Root::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other", "DisplayName", "x");
    const std::string snapshot = registryDump(*store_);
    KUtils::ErrorRecord* error = nullptr;
    ASSERT_EQ(machineWide_.registerApplication(error), nullptr) << takeErrorText(error);
    EXPECT_EQ(text(Root::LocalMachine, kEntry, "DisplayIcon"), "\"C:\\Program Files\\Viewer\\uninstall.exe\"");
    EXPECT_EQ(text(Root::LocalMachine, kEntry, "DisplayName"), "Viewer 2");
    EXPECT_EQ(text(Root::LocalMachine, kEntry, "DisplayVersion"), "2.4.1");
    EXPECT_EQ(text(Root::LocalMachine, kEntry, "HelpLink"), "https://example.org");
    EXPECT_EQ(text(Root::LocalMachine, kEntry, "Publisher"), "Tarvo Software Ltd");
    EXPECT_EQ(text(Root::LocalMachine, kEntry, "UninstallString"),
              "\"C:\\Program Files\\Viewer\\uninstall.exe\" -uninstall=\"C:\\App\\install.log\" "
              "-uninstallApp=\"Viewer 2\"");
    // A null name stands for the product of the loaded description, here "Viewer 2".
    EXPECT_TRUE(machineWide_.hasUninstallEntry(nullptr, false));
    EXPECT_EQ(machineWide_.countPublisherApplications(), 1);
    char logPath[Installer::kPathSize];
    // The path is taken out of the -uninstall argument of the UninstallString written above, so
    // the registered form and its reader must stay in step.
    ASSERT_TRUE(machineWide_.getUninstallCommandLine("Viewer 2", logPath, sizeof logPath));
    EXPECT_STREQ(logPath, "C:\\App\\install.log");

    // Registering again overwrites the values.
    ASSERT_EQ(machineWide_.registerApplication(error), nullptr);
    // One removal is enough after two registrations, since both wrote to the same key.
    EXPECT_TRUE(machineWide_.unregisterApplication("Viewer 2"));
    EXPECT_FALSE(machineWide_.hasUninstallEntry("Viewer 2", false));
    EXPECT_EQ(registryDump(*store_), snapshot);
    // The entry is gone by now, and removing what does not exist reports false. A null name is
    // refused here, although hasUninstallEntry takes it for this product.
    EXPECT_FALSE(machineWide_.unregisterApplication("Viewer 2"));
    EXPECT_FALSE(machineWide_.unregisterApplication(nullptr));
}

TEST_F(WiniUninstallRegistration, APerUserEntryWithoutWebsiteHasNoHelpLinkAndMakesTheUsersList) {
    load(perUser_, "");
    KUtils::ErrorRecord* error = nullptr;
    ASSERT_EQ(perUser_.registerApplication(error), nullptr) << takeErrorText(error);
    // Without a Website element the value is not written at all; an empty HelpLink would read as
    // "" and fail here.
    EXPECT_EQ(text(Root::CurrentUser, kEntry, "HelpLink"), "<absent>");
    EXPECT_EQ(text(Root::CurrentUser, kEntry, "DisplayName"), "Viewer 2");
    EXPECT_EQ(text(Root::LocalMachine, kEntry, "DisplayName"), "<absent>");
    EXPECT_TRUE(perUser_.hasUninstallEntry(nullptr, false));
}

TEST_F(WiniUninstallRegistration, MissingInformationAndRegistryFailuresAreReported) {
    KUtils::ErrorRecord* error = nullptr;
    Wini empty{true};
    empty.setLogSink(&log_, 2);
    // No description was loaded, so there is no command to register. The code is -1 and not a
    // system error number, and the log names the tag to look at.
    EXPECT_NE(empty.registerApplication(error), nullptr);
    EXPECT_EQ(takeErrorText(error), "[Wini::registerApplication] -1: Could not obtain uninstall command line");
    EXPECT_NE(log_.text.find("ERROR: Could not obtain uninstall cmd! (check <UninstallCmd> tag)"), std::string::npos);

    load(machineWide_);
    // The list and the entry are made; the first value fails.
    store_->setFaultHook([calls = 0](unsigned) mutable { return ++calls == 2 ? Platform::kErrorAccessDenied : 0u; });
    // The hook counts its calls and refuses just the second one, so the writes after it succeed.
    // The record carries the system code 5 and the name of the value that failed.
    EXPECT_NE(machineWide_.registerApplication(error), nullptr);
    store_->setFaultHook({});
    EXPECT_EQ(takeErrorText(error), "[Wini::registerApplication] 5: Failed to create uninstall registry value "
                                    "(DisplayIcon): Access is denied.");
    // DisplayName comes after the refused DisplayIcon, so one failed value does not stop the
    // remaining ones from being written.
    EXPECT_EQ(text(Root::LocalMachine, kEntry, "DisplayName"), "Viewer 2");
}

class WiniUninstaller : public WiniUninstallRegistration {
protected:
    // The base set-up runs first because the lines after it work on the machine it prepares. The
    // tool is placed at the host side of C:\Tools\tool.exe, the path that registerUninstaller
    // uses.
    void SetUp() override {
        WiniUninstallRegistration::SetUp();
        installTestTool(host("drive_c/Tools/tool.exe"));
        record_ = folder_ + "/record.txt";
        load(machineWide_);
    }
    // Writes only the UninstallString, which is all these tests need of the entry. A second call
    // replaces the command, and the record path stays the same, so the runs of one test collect in
    // one file.
    void registerUninstaller(const std::string& options) {
        setString(Root::LocalMachine, kEntry, "UninstallString",
                  "\"C:\\Tools\\tool.exe\" --record=" + record_ + " " + options);
    }
    std::string record_;
};

TEST_F(WiniUninstaller, TheUninstallerIsStartedAndItsStartAndEndEventsAwaited) {
    // The options are carried out in order: the start event, a pause of 200 milliseconds, then the
    // end event. The pause makes a call that returned after the start event alone miss the second
    // one.
    registerUninstaller("--signal=KelpUninstallerStart --sleep=200 --signal=KelpUninstallerEnd");
    EXPECT_TRUE(machineWide_.uninstallApplication("Viewer 2", 0, nullptr, nullptr));
    // The end event came after the uninstaller's last step: its record is there.
    const std::vector<ToolRun> runs = readToolRuns(record_);
    ASSERT_EQ(runs.size(), 1u);
    // The registered command has no such option, so uninstallApplication added it at the end.
    EXPECT_EQ(runs[0].arguments.back(), "-gui=0");
    EXPECT_EQ(runs[0].events, (std::vector<std::string>{"KelpUninstallerStart set", "KelpUninstallerEnd set"}));
}

TEST_F(WiniUninstaller, WithTheRunFlagTheUninstallerIsRunWithTheArgumentsAndItsExitCodeDecides) {
    registerUninstaller("--exit=0");
    // With the flag no events are needed: the tool sets none here, and exit code 0 gives true
    // while 1 gives false.
    EXPECT_TRUE(machineWide_.uninstallApplication("Viewer 2", Wini::kRunUninstallerFlag, nullptr, "-extra"));
    registerUninstaller("--exit=1");
    EXPECT_FALSE(machineWide_.uninstallApplication("Viewer 2", Wini::kRunUninstallerFlag, nullptr, nullptr));
    const std::vector<ToolRun> runs = readToolRuns(record_);
    ASSERT_EQ(runs.size(), 2u);
    // The exact list shows that the caller's argument goes last and that "-gui=0" is not added in
    // this mode.
    EXPECT_EQ(runs[0].arguments, (std::vector<std::string>{"--record=" + record_, "--exit=0", "-extra"}));

    // An unregistered name fails before a process is started, and the log quotes the name.
    EXPECT_FALSE(machineWide_.uninstallApplication("Nobody", 0, nullptr, nullptr));
    EXPECT_NE(log_.text.find("ERROR: Could not obtain uninstall string for uninstalling application: \"Nobody\""),
              std::string::npos);
}

} // namespace
