/*
 * Runs whole dialog flows from XML descriptions and checks what their steps leave behind: pages
 * shown, step results, errors kept, installer state, files, registry entries and variables. A test
 * opens a description, may replace ui.script to steer the flow, calls run(), then reads ui,
 * dialogs, installer and log. The script, the callbacks and the machine's state have to be in
 * place before run(). Where a dialog is meant to block, the test goes on after run(): it changes
 * the machine and asks the same dialog again. The second fixture covers runs that fail or are
 * cancelled and what is undone afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Processes.h"
#include "platform/Registry.h"
#include "platform/RegistryData.h"
#include "tests/app/DialogManagerTestSupport.h"
#include "tests/helpers/TestToolRecord.h"

namespace {

using Pages = std::vector<std::string>;

// Where [INSTALLDIR] ends up, as a host path below the test machine's folder. It has to agree with
// the directory that description() sets, or the file checks look in the wrong place.
constexpr const char* kInstallHost = "drive_c/Program Files/Flow Test";

class DialogSteps : public DialogRunFixture {
protected:
    // Builds the usual flow: Welcome, a copy page, the pages in `afterCopy`, then Finish. The copy
    // page carries AutoNext, so one shift from Welcome runs the copy and goes on to the page
    // behind it. `files` is the list of FN elements to install.
    static std::string installation(const std::string& files, const std::string& afterCopy = "") {
        return description("<Welcome/><CopyProgress Special='Busy;AutoNext'/>" + afterCopy +
                               "<Finish Special='Finish'/>",
                           files);
    }

    // Compares whole lines: a line that merely contains the text does not count.
    bool runningTextHas(const std::string& line) const {
        return std::find(ui.running.begin(), ui.running.end(), line) != ui.running.end();
    }
};

// The clean run as a baseline: no error is kept and no result is stored in the interface.
// isAborted() is true here as well, so it must not be read as a sign of failure.
TEST_F(DialogSteps, AConsoleRunInstallsInsideTheShiftThatReachesTheCopyDialog) {
    open(installation("<FN Dest='[INSTALLDIR]' Alias='readme'>readme.txt</FN>"), {{"readme", "read me"}});
    run();
    EXPECT_EQ(ui.pageNames(), (Pages{"Welcome", "CopyProgress", "Finish"}));
    EXPECT_EQ(readHostFile(std::string(kInstallHost) + "/readme.txt"), "read me");
    EXPECT_TRUE(hostExists(std::string(kInstallHost) + "/uninstall/install.log"));
    EXPECT_EQ(dialogs->hasErrors(), 0);
    EXPECT_FALSE(ui.hasResult());
    EXPECT_EQ(installer->getInstallerState(), stateValue(InstallerState::Idle));
    EXPECT_TRUE(dialogs->isAborted());
}

TEST_F(DialogSteps, AFailedInstallationKeepsTheRunFailedThroughTheLaterDialogs) {
    // The package lacks the file's alias: the installation fails; the pages after it succeed.
    open(installation("<FN Dest='[INSTALLDIR]' Alias='missing'>gone.txt</FN>", "<Summary/>"));
    run();
    EXPECT_EQ(ui.pageNames(), (Pages{"Welcome", "CopyProgress", "Summary", "Finish"}));
    // The last step's result belongs to the latest step and is 0 again after the later pages,
    // while hasErrors() holds on to the failure of the copy. Code that wants the outcome of the
    // run has to ask hasErrors().
    EXPECT_EQ(dialogs->lastStepResult(), 0);
    EXPECT_NE(dialogs->hasErrors(), 0);
    // The process ends with the failure's code.
    ASSERT_TRUE(ui.hasResult());
    EXPECT_EQ(ui.result(), dialogs->hasErrors());
}

// The error is put into the installer's list by hand between two dialogs, so no step fails here.
// What is tested is that Finish prints its title and the list's text as running lines.
TEST_F(DialogSteps, AFinishDialogListsTheErrorsOfTheRunUnderItsSummaryTitle) {
    open(description("<Welcome/><Finish Special='Finish'/>"));
    ui.script = [this](DialogManager& flow) {
        flow.showFirstDialog();
        addErrorText(*installer->getErrorList(), "ERROR: Could not write C:\\App\\a.txt");
        flow.shiftDialog(1);
    };
    run();
    EXPECT_TRUE(runningTextHas("Installation errors summary:"));
    EXPECT_TRUE(runningTextHas("ERROR: Could not write C:\\App\\a.txt"));
}

// The same missing alias that fails the run in the test above; with ignoreErrors set, hasErrors()
// stays 0.
TEST_F(DialogSteps, IgnoredErrorsLeaveTheRunSuccessful) {
    ui.ignoreErrors = 1;
    open(installation("<FN Dest='[INSTALLDIR]' Alias='missing'>gone.txt</FN>"));
    run();
    EXPECT_EQ(dialogs->hasErrors(), 0);
}

TEST_F(DialogSteps, AFailedStepMarksItsSubDialogTaskFailedWithItsDoneLabel) {
    open(description("<Steps Special='HasSubDialogs'><SubDialogs>"
                     "<CopyProgress CurrentLabel='copying' FinishLabel='copied' Special='AutoNext'/>"
                     "<Done CurrentLabel='done'/></SubDialogs></Steps><Finish Special='Finish'/>",
                     "<FN Dest='[INSTALLDIR]' Alias='missing'>gone.txt</FN>"));
    run();
    // Each entry reads name, label and state. The copy is entered as state 1 with its
    // CurrentLabel, then ends as state 3 because the alias is missing, yet it still gets its
    // FinishLabel. The next sub-dialog starts as state 1 all the same.
    EXPECT_EQ(ui.tasks, (std::vector<std::string>{"CopyProgress|copying|1", "CopyProgress|copied|3", "Done|done|1"}));
}

TEST_F(DialogSteps, AnEmbeddedInstallWithoutAliasFailsAndADownloadDialogNeverDoes) {
    open(description("<Welcome/><EmbeddedInstall/><Finish Special='Finish'/>"));
    // A single shift stops the flow on the page under test, so lastStepResult() still belongs to
    // it and not to Finish.
    ui.script = [](DialogManager& flow) { flow.showFirstDialog(), flow.shiftDialog(1); };
    run();
    EXPECT_EQ(dialogs->lastStepResult(), -1);
    EXPECT_TRUE(log.contains("*** ALERT! A \"EmbeddedInstall\" dialog without specified \"InstallerAlias\" attribute"))
        << log.text;
    // Without a downloader library the download fails, and the step still does not.
    EXPECT_EQ(dialogs->runProcedureStep(DialogManager::kMaterialLibraryDownload), 0);
    EXPECT_TRUE(log.contains("Could not obtain mtmlib shared library location.")) << log.text;
}

// The installer's material-library services, standing in for the downloader: they count what reaches them.
class CountingDownloads : public MaterialLibraryServices, public MaterialLibraryDownloader {
public:
    // Hands out a small forwarder instead of itself, because the caller owns and destroys the
    // downloader it gets. The counts live in this object and outlast each forwarder.
    std::unique_ptr<MaterialLibraryDownloader> createDownloader() override {
        struct Forward : MaterialLibraryDownloader {
            explicit Forward(CountingDownloads& owner) : owner(owner) {}
            int32_t download(const char* path, InstallerUI* ui, PConsole* log, int32_t level,
                             const DownloadRequest& request) override {
                return owner.download(path, ui, log, level, request);
            }
            void abort(bool wait) override { owner.abort(wait); }
            // Not owned: the services object has to outlive the downloaders it made.
            CountingDownloads& owner;
        };
        return std::make_unique<Forward>(*this);
    }
    // Both directory calls hand back the caller's error unchanged, so a null error stays null and
    // the call counts as a success. No directory is proposed.
    KUtils::ErrorRecord* proposeDirectory(KUtils::ErrorRecord*& error, PString*&) override { return error; }
    KUtils::ErrorRecord* storeDirectory(KUtils::ErrorRecord*& error, const char*) override { return error; }
    // Reports failure with 1 on purpose: the test wants to see this value arrive in the status
    // variable while the flow goes on.
    int32_t download(const char*, InstallerUI*, PConsole*, int32_t, const DownloadRequest&) override {
        ++downloads;
        return 1;
    }
    // Counts only aborts that ask to wait, so a call with `wait` false leaves no trace here.
    void abort(bool wait) override { waitingAborts += wait ? 1 : 0; }

    int downloads = 0;
    int waitingAborts = 0;
};

// Covers the way from the description to the downloader and back: the dialog starts the download,
// its return value lands in the status variable, and the button's action reaches abort().
TEST_F(DialogSteps, ADownloadDialogRunsTheDownloadAndItsButtonAbortsIt) {
    std::string xml = description("<Welcome/><MtllibDownload><Button Name='Stop' Action='AbortMtlDownload'>Stop"
                                  "</Button></MtllibDownload><Finish Special='Finish'/>",
                                  "<FN Dest='[INSTALLDIR]' Alias='MtlLibDownloaderSO'>downloader.so</FN>");
    const std::string controls = "</InstallerControlVariables>";
    // Placed just before the closing tag, so the new elements become children of that section. If
    // description() stopped writing the tag, find() would return npos and insert() would throw.
    xml.insert(xml.find(controls), "<MtllibDldDir>MTLDIR</MtllibDldDir><MtllibDldStatus>MTLSTATUS</MtllibDldStatus>");
    const std::string values = "</DefValues>";
    xml.insert(xml.find(values), "<Value Name='MTLDIR' DataType='value'>C:\\Materials</Value>");
    open(xml);
    auto services = std::make_unique<CountingDownloads>();
    // Taken before the move, since `services` is empty afterwards. The installer owns the object
    // from then on, and the reference is good only as long as it keeps it.
    CountingDownloads& downloads = *services;
    installer->setMaterialLibraryServices(std::move(services));
    ui.script = [](DialogManager& flow) { flow.showFirstDialog(), flow.shiftDialog(1); };
    run();
    EXPECT_EQ(downloads.downloads, 1);
    // MTLSTATUS is the variable named in MtllibDldStatus; the "1" is what download() returned.
    EXPECT_EQ(variable("MTLSTATUS"), "1");
    EXPECT_EQ(dialogs->lastStepResult(), 0) << "a failed download does not fail the flow";
    dialogs->performButtonActions("AbortMtlDownload");
    EXPECT_EQ(downloads.waitingAborts, 1);
}

TEST_F(DialogSteps, ASuccessfulPostInstallDialogAdvancesOneMoreStep) {
    open(description("<Welcome/><PostInstall/><Skipped/><Finish Special='Finish'/>"));
    ui.script = [](DialogManager& flow) { flow.showFirstDialog(), flow.shiftDialog(1); };
    run();
    // One shift from Welcome shows PostInstall; its success moves the flow on by itself to the
    // page named Skipped, where it stops. Finish is not reached.
    EXPECT_EQ(ui.pageNames(), (Pages{"Welcome", "PostInstall", "Skipped"}));
    EXPECT_EQ(dialogs->lastStepResult(), 0);
}

// UnregisterApplication comes right after the registration in the same flow. The uninstall entry
// is still there at the end, which shows that the second step left it alone.
TEST_F(DialogSteps, RegisteringIsAnInstallationStepAndUnregisteringOutsideAnUninstallationDoesNothing) {
    open(description("<Welcome/><RegisterApplication/><UnregisterApplication/><Finish Special='Finish'/>"));
    run();
    EXPECT_EQ(dialogs->hasErrors(), 0);
    EXPECT_TRUE(installer->hasUninstallEntry("Flow Test", false));
}

TEST_F(DialogSteps, ARunningAppsDialogWithNothingRunningIsPassed) {
    open(description("<Welcome/><RunningApps><TestApp>nothing-runs-this.exe</TestApp></RunningApps>"
                     "<Finish Special='Finish'/>"));
    run();
    // The page is still listed as shown although it does not hold the flow up.
    EXPECT_EQ(ui.pageNames(), (Pages{"Welcome", "RunningApps", "Finish"}));
    EXPECT_EQ(variable("DLG"), "0");
}

TEST_F(DialogSteps, ARunningAppsDialogStaysWhileItsApplicationRunsAndNextChecksAgain) {
    installTestTool(host("drive_c/Tools/watched.exe"));
    Platform::ProcessStartInfo start;
    // The tool has to stay alive through the checks below up to the refused nextDialog(); if it
    // ended earlier, the dialog would let the flow pass.
    start.commandLine = "\"C:\\Tools\\watched.exe\" --sleep=30000";
    Platform::Process watched;
    ASSERT_EQ(Platform::startProcess(start, watched), 0u);
    open(description("<Welcome/><RunningApps><TestApp>watched.exe</TestApp></RunningApps><Finish Special='Finish'/>"));
    ui.script = [](DialogManager& flow) { flow.showFirstDialog(), flow.shiftDialog(1); };
    // A loaded machine can take seconds to start the tool: wait for it rather than judge the dialog early.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!installer->isAppRunning("watched.exe", "") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(installer->isAppRunning("watched.exe", "")) << "the watched tool never started";
    run();
    // Finish is missing from the list: the shift ended on the blocked dialog.
    EXPECT_EQ(ui.pageNames(), (Pages{"Welcome", "RunningApps"}));
    EXPECT_EQ(installer->getInstallerState(), stateValue(InstallerState::Blocked));
    EXPECT_EQ(ui.running, (std::vector<std::string>{"watched.exe", "The installation can not continue, because the "
                                                                   "processes listed above are running."}));
    EXPECT_EQ(dialogs->checkDialogCondition(), 0);
    EXPECT_EQ(dialogs->nextDialog(1), -1);  // set again, still running

    watched.terminate(0);
    // Waits for the process to be gone before asking again; otherwise the next check could still
    // find it and refuse.
    watched.wait(Platform::kInfiniteWait);
    EXPECT_EQ(dialogs->nextDialog(1), 0);
    EXPECT_EQ(ui.pageNames().back(), "Finish");
}

TEST_F(DialogSteps, AnAttachUsbDialogWaitsForItsDeviceAndKeepsItsCheck) {
    // The devices file is what the test machine reports as attached. Its one device has other VID
    // and PID values than the dialog asks for, so the flow must block.
    writeHostFile("devices/usb", "USB\\VID_1111&PID_2222&REV_0100\n");
    open(description("<Welcome/><AttachUSB><TestUsb VID='046D' PID='C52B'/></AttachUSB><Finish Special='Finish'/>"));
    ui.script = [](DialogManager& flow) { flow.showFirstDialog(), flow.shiftDialog(1); };
    run();
    EXPECT_EQ(ui.pageNames(), (Pages{"Welcome", "AttachUSB"}));
    EXPECT_EQ(installer->getInstallerState(), stateValue(InstallerState::Blocked));
    // Logged although the only device listed is the wrong one, so this line does not mean that the
    // wanted device was found.
    EXPECT_TRUE(log.contains("Found an attached USB device to the computer")) << log.text;
    EXPECT_EQ(dialogs->checkDialogCondition(), 0);
    EXPECT_EQ(variable("DLG"), "0");

    // Now VID and PID match. The description names no revision, and the REV part of the entry does
    // not stand in the way.
    writeHostFile("devices/usb", "USB\\VID_046D&PID_C52B&REV_1201\n");
    EXPECT_EQ(dialogs->checkDialogCondition(), 1);
    // The condition check itself updates DLG, from "0" to "1", before the flow is moved.
    EXPECT_EQ(variable("DLG"), "1");
    EXPECT_EQ(dialogs->nextDialog(1), 0);
    EXPECT_EQ(ui.pageNames().back(), "Finish");
}

TEST_F(DialogSteps, AnExternalUninstallDialogWaitsUntilTheOtherApplicationIsGone) {
    std::shared_ptr<Platform::RegistryStore> store;
    ASSERT_EQ(machine_->registry(store), 0u);
    const Platform::RegKey machine = Platform::RegKey::rootKey(Platform::RegistryRoot::LocalMachine);
    const std::string entry = std::string(Wini::kUninstallKey) + "\\Other App";
    Platform::RegKey key;
    ASSERT_EQ(store->createKey(machine, entry, Platform::RegistryView::Default, key), 0u);
    // The entry gets a DisplayName and no command to run, so the step has nothing with which to
    // remove the application.
    ASSERT_EQ(store->setValue(key, "DisplayName", Platform::kRegSz, Platform::registryString("Other App")), 0u);
    open(description("<Welcome/><ExternalUninstall><ExternalLegacyApplication>Other App</ExternalLegacyApplication>"
                     "</ExternalUninstall><Finish Special='Finish'/>"));
    ui.script = [](DialogManager& flow) { flow.showFirstDialog(), flow.shiftDialog(1); };
    run();
    // Its uninstaller could not remove it: the dialog stays.
    EXPECT_EQ(ui.pageNames(), (Pages{"Welcome", "ExternalUninstall"}));
    EXPECT_EQ(installer->getInstallerState(), stateValue(InstallerState::Blocked));
    EXPECT_EQ(ui.running.front(), "Uninstalling \"Other App\" ...");

    // Deleting the key plays the part of the other application being uninstalled; the dialog's
    // condition looks at the registry again and passes.
    ASSERT_EQ(store->deleteKey(machine, entry, Platform::RegistryView::Default), 0u);
    EXPECT_EQ(dialogs->checkDialogCondition(), 1);
    EXPECT_EQ(dialogs->nextDialog(1), 0);
    EXPECT_EQ(ui.pageNames().back(), "Finish");
}

} // namespace

// What a run leaves behind: an installation that fails or is cancelled is taken back before the run
// ends, the user's replaced file comes back, nothing is registered, and the cause of the failure is kept.
class UnfinishedInstallation : public DialogSteps {
protected:
    static constexpr const char* kUserFile = "drive_c/ProgramData/Flow/settings.ini";

    // A readme, the user's settings replaced with a backup, then a file whose package entry is missing
    // when `failing`.
    void openProduct(const std::string& afterCopy, bool failing) {
        // Has to exist before the run, so that BackupExisting finds a file to save and the revert
        // has something to bring back.
        writeHostFile(kUserFile, "the user's settings");
        // The missing entry is listed last: taken in that order, the readme and the settings are
        // already in place when the copy fails, and there is something to undo.
        open(installation("<FN Dest='[INSTALLDIR]' Alias='readme'>readme.txt</FN>"
                          "<FN Dest='C:\\ProgramData\\Flow' Alias='settings' BackupExisting='1'>settings.ini</FN>" +
                              std::string(failing ? "<FN Dest='[INSTALLDIR]' Alias='missing'>gone.txt</FN>" : ""),
                          afterCopy),
             {{"readme", "read me"}, {"settings", "packaged settings"}});
    }

    // The state expected after a failure and after a cancel alike. The install folder itself has
    // to be gone, not just its files, and INSTALL_ERROR is "1" even when the user cancelled and no
    // step failed.
    void expectTakenBack() {
        EXPECT_FALSE(hostExists(kInstallHost)) << log.text;
        EXPECT_EQ(readHostFile(kUserFile), "the user's settings");
        EXPECT_FALSE(installer->hasUninstallEntry("Flow Test", false));
        EXPECT_TRUE(dialogs->isInstallationTakenBack());
        EXPECT_EQ(variable("INSTALL_ERROR"), "1");
    }

    // Counts the reverts through their log line, since a second revert could leave the same files
    // behind and go unnoticed by expectTakenBack().
    int reverts() const {
        int count = 0;
        for (size_t at = log.text.find("Reverting installation!"); at != std::string::npos;
             at = log.text.find("Reverting installation!", at + 1))
            ++count;
        return count;
    }
};

// The registration page still comes up after the failed copy, yet expectTakenBack() finds no
// uninstall entry.
TEST_F(UnfinishedInstallation, AFailedInstallationIsTakenBackAtOnceWhenTheFlowHasNoRevertDialog) {
    openProduct("<RegisterApplication/>", true);
    run();
    EXPECT_EQ(ui.pageNames(), (Pages{"Welcome", "CopyProgress", "RegisterApplication", "Finish"}));
    expectTakenBack();
    EXPECT_EQ(reverts(), 1);
    EXPECT_EQ(dialogs->hasErrors(), -1);
    EXPECT_EQ(ui.result(), -1);
    // rfind() with position 0 matches only at the start, so this asks whether the cause begins
    // with "FAILED".
    EXPECT_EQ(dialogs->failureCause().rfind("FAILED", 0), 0u) << dialogs->failureCause();
}

// The failed copy sets INSTALL_ERROR to "1", which makes the dialog's condition true. The count of
// one shows that the end of the run does not revert again.
TEST_F(UnfinishedInstallation, TheFlowsOwnRevertDialogTakesItBackOnce) {
    openProduct("<RevertInstallation Special='Busy;AutoNext' Condition=\"'[INSTALL_ERROR]' == '1'\"/>", true);
    run();
    EXPECT_EQ(ui.pageNames(), (Pages{"Welcome", "CopyProgress", "RevertInstallation", "Finish"}));
    expectTakenBack();
    EXPECT_EQ(reverts(), 1);
}

// GATE is not set by this test, so the condition is false and the dialog does not do the work.
TEST_F(UnfinishedInstallation, ARevertDialogWhoseConditionFailsLeavesTheRevertToTheInstaller) {
    openProduct("<RevertInstallation Condition=\"'[GATE]' == '1'\"/>", true);
    run();
    expectTakenBack();
    EXPECT_EQ(reverts(), 1);
}

TEST_F(UnfinishedInstallation, ACancelDuringTheCopyEndsTheStepThenTakesTheInstallationBack) {
    openProduct("<RegisterApplication/>", false);
    // The console event arrives while the files are copied.
    ui.onRunningText = [this](const std::string& line) {
        // Cancels from inside the copy step, on a line the step itself prints. Nothing keeps
        // cancel() from being called again for a further line with this start.
        if (line.rfind("Create ", 0) == 0)
            dialogs->cancel();
    };
    run();
    // A cancel during a step is not put to the user, unlike the one between steps in the next
    // test.
    EXPECT_EQ(ui.cancelsAsked, 0);
    EXPECT_EQ(ui.pageNames(), (Pages{"Welcome", "CopyProgress"}));
    expectTakenBack();
    EXPECT_TRUE(dialogs->isExitRequested());
    EXPECT_EQ(dialogs->hasErrors(), DialogManager::kCancelledResult);
    EXPECT_EQ(dialogs->failureCause(), "The installation was cancelled.");
}

TEST_F(UnfinishedInstallation, ACancelBetweenStepsIsConfirmedAndAnUnregisteredInstallationGoesBack) {
    openProduct("<Ready/><RegisterApplication/>", false);
    // The answer that confirms the cancel; without it the question would be open and the test
    // would not prove the revert.
    ui.cancelAnswer = 1;
    ui.script = [](DialogManager& flow) {
        flow.showFirstDialog();
        flow.shiftDialog(1);  // installs, then shows Ready
        flow.cancel();
    };
    run();
    EXPECT_EQ(ui.cancelsAsked, 1);
    EXPECT_EQ(ui.pageNames(), (Pages{"Welcome", "CopyProgress", "Ready"}));
    expectTakenBack();
    EXPECT_EQ(ui.result(), DialogManager::kCancelledResult);
}

// Registration is the point of no return. AutoNext on that page lets one shift copy, register and
// stop at Ready, so the cancel comes after the entry is written: the files and the entry stay, but
// the run still ends with the cancelled result.
TEST_F(UnfinishedInstallation, ACancelAfterTheRegistrationLeavesTheProductToItsUninstaller) {
    openProduct("<RegisterApplication Special='AutoNext'/><Ready/>", false);
    ui.cancelAnswer = 1;
    ui.script = [](DialogManager& flow) {
        flow.showFirstDialog();
        flow.shiftDialog(1);
        flow.cancel();
    };
    run();
    EXPECT_TRUE(hostExists(std::string(kInstallHost) + "/readme.txt"));
    EXPECT_TRUE(installer->hasUninstallEntry("Flow Test", false));
    EXPECT_FALSE(dialogs->isInstallationTakenBack());
    EXPECT_EQ(ui.result(), DialogManager::kCancelledResult);
}
