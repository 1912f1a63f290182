// InstallerUI: the user interface as the installer and its actions see it. Application control
// implements it (through its common base, with the console and graphical kinds); the installer layer
// only reports through it: running text, progress, status lines, questions and messages. Every caller
// skips the calls when it has no interface (a null pointer).
//
//   if (ui) {
//       ui->setStatusText("Copying files");
//       ui->appendRunningText("Copied C:\\Program Files\\App\\app.exe", true);
//   }
//
// The dialog-flow and page operations of the interface (start, show a dialog, run with a procedure, ...)
// are application control's: GenericUI (app/GenericUI.h) adds them; the installer never calls them.
#pragma once

#include <cstdint>

class DialogManager;

// An image handed to the splash screen: the bytes of a picture file of the package.
struct SplashImage {
    int64_t size = 0;
    const uint8_t* data = nullptr;
};

class InstallerUI {
public:
    virtual ~InstallerUI() = default;

    // The dialog flow object that drives this interface; null before it is set.
    virtual DialogManager* getDialogManager() = 0;
    // Lets the interface handle its pending events during long work (the console does nothing).
    virtual int32_t yieldToEventLoop() = 0;
    // Progress in percent, 0 to 100.
    virtual int32_t setProgress(uint32_t percent) = 0;
    // The line under the progress bar.
    virtual void setProgressInfoText(const char* text) = 0;
    // A status line (the console prints it unless quiet or inside a progress display).
    virtual int32_t setStatusText(const char* text) = 0;
    // Redraws the interface unless an installation is running.
    virtual int32_t refreshUnlessInstalling() = 0;
    // One line of the running log (null: none); `post` asks the interface to show the buffered lines now.
    virtual int32_t appendRunningText(const char* text, bool post) = 0;
    virtual void clearRunningText() = 0;
    // Kind 0 OK/Cancel, 1 message, 2 yes/no; non-zero when the user agreed.
    virtual int32_t askQuestion(const char* text, int32_t kind) = 0;
    // Bracket an installation or uninstallation (the console's progress line); -1 when not supported.
    virtual int32_t beginProgressDisplay() { return -1; }
    virtual int32_t endProgressDisplay() { return -1; }
    // 1 for the graphical interface, 0 for the console.
    virtual int32_t isGraphical() = 0;
    // The console's ignore-errors setting; 0 for the graphical interface.
    virtual int32_t getSecondSetting() = 0;
    // The interface's class name, for the log.
    virtual const char* getClassName() { return "Unknown"; }
    // True for a run that nobody answers (automated from defaults or a configuration file): it must refuse
    // what a person would otherwise be asked about.
    virtual bool isUnattended() { return false; }
    // Kind 0 information, 1 warning, 2 error; flags bit 0: no default title.
    virtual void showMessage(const char* message, const char* title, int32_t kind, uint32_t flags) = 0;
    virtual void showSplashScreen(const SplashImage& image, int32_t width, int32_t height) {
        (void)image;
        (void)width;
        (void)height;
    }

    // Other names the installation actions use for the operations above.
    int32_t refresh() { return refreshUnlessInstalling(); }
    int32_t processEvents() { return yieldToEventLoop(); }
    int32_t beginInstallation() { return beginProgressDisplay(); }
    int32_t endInstallation() { return endProgressDisplay(); }
    bool ignoresErrors() { return getSecondSetting() != 0; }

protected:
    InstallerUI() = default;
    InstallerUI(const InstallerUI&) = default;
    InstallerUI& operator=(const InstallerUI&) = default;
};
