// WxGUI: the graphical user interface. commonMain makes it for every run that is not a console run; its
// run enters the toolkit's event loop (InstallerApp), whose start calls the UI procedure, and the dialog
// manager then drives it from event handlers: startUI opens the wizard window (MainFrame) and shows the
// first dialog, showDialog and showSubDialog rebuild the page from the description, and the installation's
// worker thread reports progress, status and running text, which the interface carries to the window by
// posted events.
//
//   WxGUI gui(uninstallApp);
//   gui.installer = &installer;
//   gui.setDialogManager(&dialogs);
//   return gui.run(userInterfaceCallback, &context, &dialogs);
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include <wx/stopwatch.h>
#include <wx/weakref.h>

#include "app/GenericUI.h"
#include "app/HeadlessUI.h"

class MainFrame;
class ProgressBarInterface;
class SplashScreen;
class wxStaticText;
class wxTextCtrl;
class wxWindow;
class wxEvtHandler;
class wxTimer;
class wxTimerEvent;
class InstallExchangeInfo;
struct PageControl;

class WxGUI : public GenericUI {
public:
    static constexpr const char* kNoDisplayMessage =
        "The graphical interface cannot start: no display could be opened. Run the installer with -gui=0 "
        "for the console interface.";

    // The exit code of a run that the user cancelled, unless one was stored.
    static constexpr int32_t kCancelledResult = 1;
    // How long the splash screen stays up at least, so that a quick start still shows it.
    static constexpr long kSplashMinimumMs = 1200;

    explicit WxGUI(int32_t uninstallerMode);
    ~WxGUI() override;

    // ---- Flow and pages (WxGUI.cpp, WxGUIPages.cpp)
    int32_t startUI() override;
    int32_t finishUI() override { return 0; }
    int32_t showDialog(int32_t dialog) override;
    int32_t showSubDialog(int32_t dialog, int32_t subDialog) override;
    int32_t updateNavigation(int32_t dialog, int32_t subDialog) override;
    int32_t updateDialog(int32_t dialog, int32_t subDialog, uint32_t parts, int32_t relayout) override;
    int32_t refreshControls(int32_t dialog, int32_t subDialog) override;
    int32_t updateControlConditions() override;
    int32_t closeUI() override;
    KUtils::ErrorRecord* setExitConfirmationDialog(KUtils::ErrorRecord*& error) override;
    KUtils::ErrorRecord* returnFromExitConfirmation(KUtils::ErrorRecord*& error) override;
    int32_t setControlsEnabled(int32_t dialog, int32_t subDialog, int32_t show) override;
    int32_t beginDialog(int32_t dialog) override;
    int32_t beginSubDialog(int32_t dialog, int32_t subDialog) override;
    int32_t endDialog(int32_t dialog) override;
    int32_t endSubDialog(int32_t dialog, int32_t subDialog) override;
    int32_t resetPageState() override;
    int32_t destroyDialogControls() override;
    int32_t keepControl(const char* name) override;
    int32_t confirmCancel() override;
    int32_t setNavigationEnabled(int32_t enabled) override;
    // Without a display the run goes on as a run without interface: the procedures run inline.
    bool isAsynchronous() override { return !withoutDisplay_; }
    void postCommandEvent(int32_t id) override;
    int32_t yieldToEventLoop() override;
    void setTaskCount(int32_t count) override;
    void startTask() override;
    void finishTask() override;
    int32_t isGraphical() override { return 1; }
    int32_t setTaskState(const char* name, const char* label, int32_t state) override;
    int32_t setWindowState(int32_t state) override;
    // The product's help page in the desktop's browser, or a box saying that there is none.
    void openHelp() override;
    const char* getClassName() override { return "WxGUI"; }
    int32_t createInputProvider(const char*) override { return 0; }
    int32_t run(UIProcedure procedure, void* context, DialogManager* manager) override;

    // ---- Reporting (WxGUIProgress.cpp); callable from the installation's worker thread
    int32_t setProgress(uint32_t percent) override;
    void setProgressInfoText(const char* text) override;
    int32_t setStatusText(const char* text) override;
    int32_t refreshUnlessInstalling() override;
    int32_t appendRunningText(const char* text, bool post) override;
    void clearRunningText() override;
    int32_t askQuestion(const char* text, int32_t kind) override;
    // The wizard's page shows the progress itself: nothing to open or close.
    int32_t beginProgressDisplay() override { return 0; }
    int32_t endProgressDisplay() override { return 0; }
    void showMessage(const char* message, const char* title, int32_t kind, uint32_t flags) override;
    void showSplashScreen(const SplashImage& image, int32_t width, int32_t height) override;

    // ---- Page building (WxGUIPages.cpp)
    MainFrame* createMainFrame(int32_t& firstDialogResult);
    int32_t buildButtons(int32_t dialog, int32_t subDialog, bool subDialogList);
    int32_t buildControls(int32_t dialog, int32_t subDialog, bool subDialogList);
    int32_t buildFields(int32_t dialog, int32_t subDialog, bool subDialogList);
    KUtils::ErrorRecord* createExitConfirmationControls(KUtils::ErrorRecord*& error);
    // Fills the frame's task list from the current dialog's tasks (TaskList.cpp); the number of items.
    int32_t buildTaskList();
    // Finds the page's named special controls (running text, status text, progress texts, overall bar).
    void bindPageControls();
    // The frame's handlers of the interface's own events.
    void onRunningTextPosted();
    void onProgressPosted(int value);
    void onStatusTextPosted(const wxString& text);
    void onProgressInfoPosted(const wxString& text);
    // Where the dialog manager's events go: the application object (tests give their own handler).
    void setApplicationHandler(wxEvtHandler* handler) { applicationHandler_ = handler; }
    InstallExchangeInfo* exchange() const;
    bool conditionHolds(const std::string& condition) const;
    // The control of the page with that name: dialog, sub-dialog, then kept controls.
    PageControl* findNamedControl(const char* name);

    MainFrame* frame = nullptr;
    wxTextCtrl* runningTextCtrl = nullptr;
    wxStaticText* statusTextCtrl = nullptr;
    wxWindow* progressInfoWindow = nullptr;
    ProgressBarInterface* overallProgress = nullptr;
    UIProcedure procedure = nullptr;
    void* procedureContext = nullptr;
    SplashScreen* splashScreen = nullptr;

private:
    int32_t beginPage(bool subDialogList);
    void storeFields(bool subDialogList);
    void showControls(std::vector<PageControl>& controls, bool show);
    // Posts an event carrying text or a number to the frame.
    void postToFrame(int id, const wxString& text, int value);
    int32_t askOnMainThread(const char* text, int32_t kind);
    // Shows the wizard's window (and gives it the focus) once the splash screen is gone: at once when the
    // splash has been up long enough, else when the rest of that time is over.
    void showMainFrameAfterSplash(bool stepForward);
    void onSplashTimeUp(wxTimerEvent& event);
    void showMainFrame(bool stepForward);
    void destroySplashScreen();

    wxStopWatch yieldStopwatch_;
    wxStopWatch splashShown_;
    std::unique_ptr<wxTimer> splashTimer_;
    wxWeakRef<MainFrame> waitingFrame_;
    bool stepForwardAfterSplash_ = false;
    // Set when a cancel was accepted: the run then ends with kCancelledResult unless a result was stored.
    bool cancelled_ = false;
    int32_t yieldGuard_ = 0;
    std::string runningText_;
    std::mutex runningTextLock_;
    std::atomic<uint32_t> lastPercent_{0xffffffffu};
    uint8_t taskRunning_ = 0;
    int32_t tasksDone_ = 0;
    int32_t taskCount_ = 0;
    wxEvtHandler* applicationHandler_ = nullptr;
    // Set when the toolkit could not start; messages then go to the standard streams.
    bool withoutDisplay_ = false;
    HeadlessUI streams_{0, 0};
};

// Binds the dialog manager's two events (initialisation done, step done) on a handler: the application
// object does so at its start, tests on their own application.
void bindDialogManagerEvents(wxEvtHandler& handler, DialogManager* manager);
