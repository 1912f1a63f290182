// Helpers of the dialog-manager tests: a scripted user interface that records the pages, task states,
// running text and navigation the DialogManager asks for and answers from a table (cancel confirmations,
// graphical or not, synchronous or not), and a fixture that builds an installer file from a description with
// the package builder, opens a Windows installer on it as a run does and drives a DialogManager over it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "actions/windows/Wini.h"
#include "app/DialogManager.h"
#include "app/HeadlessUI.h"
#include "core/PConsole.h"
#include "tests/description/InstallerTestSupport.h"

// A log sink that keeps its lines.
class TextSink : public PConsole {
public:
    TextSink() { prefixFlags = 0; }
    void write(const char* bytes, size_t length) override {
        std::lock_guard<std::mutex> hold(lock_);
        text.append(bytes, length);
    }
    bool contains(const std::string& part) const {
        std::lock_guard<std::mutex> hold(lock_);
        return text.find(part) != std::string::npos;
    }
    std::string text;

private:
    mutable std::mutex lock_;
};

// The headless interface with the page, task and text operations recorded and the answers scripted.
class ScriptedUI : public HeadlessUI {
public:
    ScriptedUI() : HeadlessUI(0, 0) {}

    // ---- Answers
    int32_t cancelAnswer = 0;   // confirmCancel
    int32_t graphical = 0;      // isGraphical
    bool asynchronous = false;  // isAsynchronous
    int32_t ignoreErrors = 0;   // getSecondSetting
    // What startUI does; by default the console's loop: the first dialog, then one step forward at a time
    // until the run ends (at most `maxSteps` steps, so that a blocked page ends the test).
    std::function<void(DialogManager&)> script;
    int32_t maxSteps = 50;
    // Called with every running-text line, as it arrives (a step's progress, on the step's thread).
    std::function<void(const std::string&)> onRunningText;

    // ---- What was asked
    std::vector<std::string> pages;        // "dialog NAME" / "sub NAME" for each page shown, "update ..."
    std::vector<std::string> tasks;        // "NAME|LABEL|STATE"
    std::vector<std::string> running;      // running-text lines
    std::vector<int32_t> taskCounts;
    std::vector<int32_t> windowStates;
    std::vector<std::string> messages;
    std::vector<std::string> kept;         // keepControl names
    int32_t cancelsAsked = 0;
    int32_t closed = 0;
    // Command events posted from a worker thread, for the test's "main thread" to deliver.
    std::deque<int32_t> events;
    std::mutex eventLock;

    int32_t startUI() override {
        DialogManager& dialogs = *getDialogManager();
        if (script) {
            script(dialogs);
            return 0;
        }
        dialogs.showFirstDialog();
        for (int32_t step = 0; step < maxSteps && !dialogs.isExitRequested() && !dialogs.isAborted(); ++step)
            dialogs.shiftDialog(1);
        return 0;
    }
    int32_t showDialog(int32_t dialog) override { return recordPage("dialog ", dialog, -1); }
    int32_t showSubDialog(int32_t dialog, int32_t subDialog) override { return recordPage("sub ", dialog, subDialog); }
    int32_t updateDialog(int32_t dialog, int32_t subDialog, uint32_t parts, int32_t) override {
        pages.push_back("update " + std::to_string(dialog) + " " + std::to_string(subDialog) + " " +
                        std::to_string(parts));
        return 0;
    }
    int32_t closeUI() override { return ++closed, 0; }
    int32_t keepControl(const char* name) override { return kept.push_back(name ? name : ""), 0; }
    int32_t confirmCancel() override { return ++cancelsAsked, cancelAnswer; }
    bool isAsynchronous() override { return asynchronous; }
    void postCommandEvent(int32_t id) override {
        std::lock_guard<std::mutex> hold(eventLock);
        events.push_back(id);
    }
    void setTaskCount(int32_t count) override { taskCounts.push_back(count); }
    int32_t setTaskState(const char* name, const char* label, int32_t state) override {
        tasks.push_back(std::string(name) + "|" + label + "|" + std::to_string(state));
        return 0;
    }
    int32_t setWindowState(int32_t state) override { return windowStates.push_back(state), 0; }
    int32_t setStatusText(const char*) override { return 0; }
    int32_t appendRunningText(const char* text, bool) override {
        if (text)
            running.push_back(text);
        if (text && onRunningText)
            onRunningText(text);
        return 0;
    }
    void clearRunningText() override { running.clear(); }
    int32_t askQuestion(const char*, int32_t) override { return 1; }
    int32_t isGraphical() override { return graphical; }
    int32_t getSecondSetting() override { return ignoreErrors; }
    void showMessage(const char* message, const char*, int32_t, uint32_t) override {
        messages.push_back(message ? message : "");
    }

    // The next posted event, waiting up to `seconds` for the worker; 0 when none came.
    int32_t takeEvent(int seconds = 30) {
        for (int waited = 0; waited < seconds * 100; ++waited) {
            {
                std::lock_guard<std::mutex> hold(eventLock);
                if (!events.empty()) {
                    const int32_t id = events.front();
                    events.pop_front();
                    return id;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 0;
    }

    // The names of the pages shown, in order ("Welcome", "Step1", ...).
    std::vector<std::string> pageNames() const { return names; }

private:
    int32_t recordPage(const char* kind, int32_t dialog, int32_t subDialog) {
        const DialogRecord* record = installer ? installer->getSubDialog(dialog, subDialog) : nullptr;
        pages.push_back(std::string(kind) + (record ? record->name : "?"));
        names.push_back(record ? record->name : "?");
        return 0;
    }
    std::vector<std::string> names;
};

class DialogRunFixture : public InstallerPackageFixture {
protected:
    // A description with the product, the uninstall paths below [INSTALLDIR], one file set of `files` and
    // the given dialogs (the children of Dialogs).
    static std::string description(const std::string& dialogs, const std::string& files = "",
                                   const std::string& more = "") {
        return "<TarvoGroupInstallation><ProductDesc><Fullname>Flow Test</Fullname><MajorVersion>1</MajorVersion>"
               "<MinorVersion>0</MinorVersion></ProductDesc>"
               "<Installation><Uninstall>"
               "<InstallLogFile>[INSTALLDIR]\\uninstall\\install.log</InstallLogFile>"
               "<InstallBackupFile>[INSTALLDIR]\\uninstall\\backup.dat</InstallBackupFile>"
               "<UninstallCmd>[INSTALLDIR]\\uninstall\\setup.exe</UninstallCmd>"
               "<UninstallXmlFile>[INSTALLDIR]\\uninstall\\install.xml</UninstallXmlFile>"
               "</Uninstall></Installation>"
               "<InstallerControlVariables><DlgCondition>DLG</DlgCondition><InstallError>INSTALL_ERROR</InstallError>"
               "</InstallerControlVariables>"
               "<DefValues><Value Name='INSTALLDIR' DataType='value'>C:\\Program Files\\Flow Test</Value>"
               "<Value Name='GATE' DataType='value'>0</Value><Value Name='LEFT' DataType='value'></Value></DefValues>" +
               more + "<FileSets><FileSet Name='Main'>" + files + "</FileSet></FileSets><Dialogs>" + dialogs +
               "</Dialogs></TarvoGroupInstallation>";
    }

    // Writes the installer of a description whose payload is `payload` (alias -> content) and opens a
    // Windows installer on it, as installationMain does; the dialog manager is made over it.
    void open(const std::string& xml, const std::vector<std::pair<std::string, std::string>>& payload = {}) {
        Pack::PackManifest manifest;
        manifest.entries.push_back(SampleFiles::entry("install.xml", SampleFiles::bytesOf(xml), "",
                                                      Pack::BlobKind::Header));
        for (const auto& [alias, content] : payload)
            manifest.entries.push_back(SampleFiles::entry(alias, SampleFiles::bytesOf(content), alias));
        const std::string path = writeInstaller(manifest);
        installer = std::make_unique<Wini>(true);
        installer->setLogSink(&log, 2);
        ASSERT_EQ(installer->getVariableManager()->init(error_, "HostInstallation", installer.get(), &log), nullptr);
        ASSERT_EQ(openPackage(*installer, path), nullptr) << errorText();
        ui.installer = installer.get();
        dialogs = std::make_unique<DialogManager>(installer.get(), &ui, &log);
        ui.setDialogManager(dialogs.get());
    }

    // initAndRunUI as a console run does it: empty chain expected.
    void run() {
        ASSERT_EQ(dialogs->initAndRunUI(error_), nullptr) << errorText() << log.text;
    }

    std::string variable(const char* name) const {
        char value[1560] = {};
        installer->getVariableManager()->getValue(name, value, sizeof value);
        return value;
    }

    void TearDown() override {
        dialogs.reset();
        if (installer)
            installer->shutdown();
        installer.reset();
        InstallerPackageFixture::TearDown();
    }

    TextSink log;
    ScriptedUI ui;
    std::unique_ptr<Wini> installer;
    std::unique_ptr<DialogManager> dialogs;
};
