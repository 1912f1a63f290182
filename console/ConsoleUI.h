// ConsoleUI: the text-mode user interface, made by commonMain for console, automated and quiet runs. It runs
// the whole dialog flow on the calling thread: each page the DialogManager sets is printed (a banner, the
// page's texts, its documents in RTF or in the installer's markup, paged to the console's height), then its
// fields are asked through the input provider (the person at the console, or the defaults of an automated
// run). Status lines and the running text of the installation go to standard output; messages get a
// coloured title. It has no windows: every window, navigation and task-list operation does nothing.
//
//   ConsoleUI console(uninstallApp, ignoreErrors, quiet);
//   console.installer = &installer;
//   console.setDialogManager(&dialogs);
//   return console.run(userInterfaceCallback, &context, &dialogs);
#pragma once

#include <cstdint>
#include <memory>

#include "app/WindowlessUI.h"
#include "console/ConsoleStreams.h"
#include "core/PStringBuilder.h"

class InstallExchangeInfo;
struct StaticElementRecord;

class ConsoleUI : public WindowlessUI {
public:
    static constexpr size_t kStatusTextSize = 304;
    static constexpr const char* kColourVariable = "TARVO_INSTALLER_COLOR_OUTPUT";
    static constexpr const char* kNextPagePrompt = "\nPress ENTER for the next page...";
    static constexpr const char* kContinuePrompt = "Press Enter to continue...";

    // `console`: where the interface and its interactive provider write and read (tests give their own).
    ConsoleUI(int32_t uninstallerMode, int32_t ignoreErrors, int32_t quiet,
              ConsoleStreams& console = ConsoleStreams::standard());
    ~ConsoleUI() override;

    // ---- Flow and pages
    int32_t startUI() override;
    int32_t finishUI() override;
    int32_t showDialog(int32_t dialog) override;
    int32_t showSubDialog(int32_t dialog, int32_t subDialog) override;
    // Asks the fields of the page; -1 without an input provider or an installer.
    int32_t showFields(int32_t dialog, int32_t subDialog);
    int32_t showDialogFields(int32_t dialog) { return showFields(dialog, -1); }
    int32_t confirmCancel() override;
    int32_t run(UIProcedure procedure, void* context, DialogManager* manager) override;

    // ---- Reporting
    int32_t setProgress(uint32_t percent) override;
    int32_t setStatusText(const char* text) override;
    int32_t appendRunningText(const char* text, bool post) override;
    int32_t askQuestion(const char* text, int32_t kind) override;
    int32_t beginProgressDisplay() override;
    int32_t endProgressDisplay() override;
    const char* getClassName() override { return "ConsoleUI"; }
    // Unattended while its input provider answers by itself.
    bool isUnattended() override;
    void showMessage(const char* message, const char* title, int32_t kind, uint32_t flags) override;

    int32_t storedProgress() const { return progress_; }
    const char* statusText() const { return statusText_; }
    bool isQuiet() const { return quiet_ != 0; }

    // The model the pages are read from: the installer unless a test set its own.
    void setModel(InstallExchangeInfo* model) { model_ = model; }

protected:
    std::unique_ptr<InputProvider> makeInteractiveProvider(bool uninstall) override;
    std::unique_ptr<InputProvider> makeAutomatedProvider(const char* configFile, bool uninstall) override;

private:
    struct ControlStyle {
        bool ignoreQuiet = false;
        bool markdown = false;
    };

    InstallExchangeInfo* model() const;
    bool exitRequested();
    // The dialog flow's parts that belong to the DialogManager (ConsoleFlow.cpp).
    void runFieldUpdateTriggers(int32_t dialog, int32_t subDialog);
    // Waits while the current dialog is an "Automated" one whose condition does not hold yet; false when an
    // exit was requested meanwhile.
    bool waitForAutomatedDialog(DialogManager& dialogs);

    // One control of the page; true when it counts as handled.
    bool showControl(const StaticElementRecord& control);
    bool showText(const StaticElementRecord& control, const ControlStyle& style);
    bool showDocument(const StaticElementRecord& control, const ControlStyle& style);
    bool isQuietSkipped(const ControlStyle& style) const;
    void pageText(const char* text, bool ignoreQuiet);
    void renderMarkup(const char* text, bool ignoreQuiet);
    void flushPage();

    ConsoleStreams& console_;
    InstallExchangeInfo* model_ = nullptr;
    int32_t progressLine_ = 0;
    int32_t quiet_;
    int32_t progress_ = 0;
    char statusText_[kStatusTextSize] = {};
    PStringBuilder page_{1024};
    bool colour_ = true;

    // Where the page last shown resumes: its position and the next control to handle.
    int32_t shownDialog_ = -1;
    int32_t shownSubDialog_ = -1;
    int32_t handledControls_ = 0;
    bool dialogHasCondition_ = false;
};
