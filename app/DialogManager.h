// DialogManager: the controller of one run's wizard. It initialises the installer from its package (the
// file manager, the embedded installations, the model and its variables), starts the user interface,
// keeps the current dialog position and moves it through the description's dialogs (DialogFlow.cpp), runs
// the long steps of the special dialogs (installation, uninstallation, revert, cleanup, embedded
// installation, material-library download) as procedures, gives the buttons' action texts and the
// triggers' interface actions their effect and carries out the named special dialogs (DialogActions.cpp,
// NamedSpecialDialogs.cpp). The console control handler reaches it to cancel.
//
// A synchronous interface (the console) runs everything on the calling thread: initAndRunUI initialises
// and starts the interface, whose loop shifts forward one dialog at a time; a special dialog's step runs
// inside the shift that reaches it. An asynchronous interface (the graphical one) gets the initialisation
// and each step on a worker thread of the manager's own thread manager; the procedure then posts command
// event kInitialisedEvent or kStepDoneEvent to the interface, which answers on its main thread with runUI
// or onInstallationFinished.
//
//   DialogManager dialogs(installer, ui, &log);
//   if (dialogs.initAndRunUI(error)) ...   // "installation UI startup failed" when startUI did not start
//   // in the interface's loop:
//   dialogs.showFirstDialog();
//   while (!dialogs.isExitRequested() && !dialogs.isAborted()) dialogs.shiftDialog(1);
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/ErrorChain.h"

class BackgroundChecksum;
class GenericUI;
class Installer;
class InstallerUI;
class PConsole;
class VariableManager;
class Wini;
struct DialogRecord;

namespace KUtils {
class ThreadManager;
}

struct DialogPosition {
    int32_t dialog = -1;
    int32_t subDialog = -1;  // -1: the dialog itself
};

class DialogManager {
public:
    // Command events that the procedures post to an asynchronous interface.
    static constexpr int32_t kInitialisedEvent = 4312;
    static constexpr int32_t kStepDoneEvent = 4316;

    // The run's failure code when it was cancelled (the wizard ends a cancelled run with it too).
    static constexpr int32_t kCancelledResult = 1;

    // Task states of a sub-dialog task list; kTaskHidden is only shown, never stored.
    static constexpr int32_t kTaskPending = 0;
    static constexpr int32_t kTaskCurrent = 1;
    static constexpr int32_t kTaskDone = 2;
    static constexpr int32_t kTaskFailed = 3;
    static constexpr int32_t kTaskHidden = 4;

    // Steps of the special dialogs, by the dialog's element name (kSpecialDialogNames).
    enum StepKind : int32_t {
        kUninstallPrevious = 0,
        kCopyProgress = 1,
        kRevertInstallation = 2,
        kRevertUninstallation = 3,
        kInstallationCleanup = 4,
        kEmbeddedInstall = 5,
        kMaterialLibraryDownload = 6,
    };

    // The three objects are not owned; `log` may be null (nothing is logged then).
    DialogManager(Installer* installer, GenericUI* ui, PConsole* log);
    DialogManager(const DialogManager&) = delete;
    DialogManager& operator=(const DialogManager&) = delete;
    // The thread manager first (its workers are joined), then the procedures.
    ~DialogManager();

    // ---- Initialisation and start (DialogManager.cpp)
    // Initialises the installer, then starts the interface (runUI). An asynchronous interface gets the
    // initialisation on a worker thread and this returns at once (unless the installer was initialised
    // from an action log). Returns `error`.
    KUtils::ErrorRecord* initAndRunUI(KUtils::ErrorRecord*& error);
    // Initialises the installer, then installs without dialogs (unpack mode). Returns `error`.
    KUtils::ErrorRecord* initAndUnpack(KUtils::ErrorRecord*& error);
    // The package's file manager and embedded installations (unless the installer was initialised from an
    // action log), then the model. Returns `error`.
    KUtils::ErrorRecord* initInstaller(KUtils::ErrorRecord*& error);
    // Starts and finishes the interface; code -1 when startUI reports errors or the initialisation on the
    // worker thread failed (the interface is then closed). After a synchronous interface's flow has failed,
    // the failure's code is stored as the run's result unless the interface stored one. Returns `error`.
    KUtils::ErrorRecord* runUI(KUtils::ErrorRecord*& error);
    // The console control handler's cancel (Ctrl+C, close, shut-down), safe from its thread. Between
    // steps it is the Cancel button's: the interface confirms and exit is requested. While a step runs
    // (installer state 1 or 5) the step is not broken off: it ends, then exit is requested, and an
    // installation of this run that is not yet registered is taken back first.
    void cancel();

    // ---- Special dialogs and their steps (DialogManager.cpp)
    // Starts the step when the dialog is a special dialog: true then (the step has run, or runs on a worker
    // thread); false for any other dialog.
    bool runSpecialDialog(DialogPosition position, DialogRecord& record);
    // Runs one step on the calling thread: its result (non-zero: failed).
    int32_t runProcedureStep(int32_t kind);
    // The end of a step on a worker thread, on the main thread (command event kStepDoneEvent).
    void onInstallationFinished();

    // ---- The run's outcome (RunOutcome.cpp)
    // The end of the flow, before the interface reports it: an installation of this run that failed or was
    // cancelled and that no RevertInstallation dialog took back is reverted now (with `ui`, which may be
    // null once the interface is gone). Runs once; later calls do nothing.
    void finishRun(InstallerUI* ui);
    // The message of the run's first failure (the first error text of the step that failed, else a line
    // naming the step): what the interfaces show beside their own failure line. Empty while nothing failed.
    std::string failureCause() const;
    // True once this run's installation was taken back (by the flow or by the installer itself).
    bool isInstallationTakenBack() const { return takenBack_.load() != 0; }

    // ---- The dialog flow (DialogFlow.cpp)
    int32_t showFirstDialog();
    // n > 0 forward, n < 0 back, 0 nothing.
    int32_t shiftDialog(int32_t n);
    // 0, or -1 when the current page may not be left (its check fails).
    int32_t nextDialog(int32_t n);
    int32_t previousDialog(int32_t n);
    // Leaves the current page and shows the dialog or sub-dialog: the number of extra forward steps it asks
    // for (0 or 1), or -1 for a bad index.
    int32_t setDialog(int32_t index);
    int32_t enterSubDialog(DialogPosition position);
    int32_t applyDialog(DialogPosition position, DialogRecord& record);
    void setSubDialogState(DialogPosition position, int32_t index, int32_t state);
    // Re-evaluates the conditions of the tasks after the current one.
    void updateSubDialogStates();
    // 1 when the current dialog's check holds, 0 when it fails or there is no dialog, 2 without a check.
    int32_t checkDialogCondition();
    void runDialogTriggers(uint32_t kind, DialogPosition position);
    // For the interfaces' fields: a VariableManager::getValue status that read a value (0 or 3).
    static bool isVariableReadOk(int32_t status) { return status == 0 || status == 3; }

    // ---- Buttons, interface actions and named special dialogs (DialogActions.cpp, NamedSpecialDialogs.cpp)
    // Performs a button's ";"-separated actions in order (names without regard to case): "Cancel" (ends
    // the list), "Help", "Run:TAG", "URL:ADDRESS", "EvalTriggers", "Iconize", "ConfirmExit",
    // "ReturnFromExit", "ExitConfirmed", "AbortMtlDownload", else a variable assignment [NAME]='value'.
    void performButtonActions(const char* actions);
    // An interface action a trigger asks for, by name (case ignored): "hide", "show", "iconize",
    // "maximize" (window states 2, 1, 3, 4), "update" (the current page reloaded whole). Others are logged.
    void performUIAction(const char* action);
    // The built-in step of a dialog named "RegisterApplication", "UnregisterApplication", "CleanupDetails",
    // "PreUninstall", "PostInstall", "AttachUSB", "DetachUSB", "RunningApps", "ExternalUninstall",
    // "Finish" or "BadFinish": 1 for those (advance set after a successful "PostInstall"), else 0. Sets
    // errorCode from the step either way.
    int32_t runNamedSpecialDialog(DialogPosition position, DialogRecord& record, int32_t& advance, bool pageShown);

    // ---- The installer's self-check, run beside the first dialogs
    // Hands over the running check; `onMismatch` reports a damaged installer (the run then ends). Every
    // step that changes the machine (the special dialogs' steps, the named steps that register, run or
    // remove, a button's "Run:", the unpacking) waits for the check's answer first and is not taken on a
    // mismatch.
    void setChecksumCheck(std::unique_ptr<BackgroundChecksum> check, std::function<void()> onMismatch);
    // True when no check runs or it passed (waiting for it); false once it failed, which is reported once
    // and ends the run.
    bool checksumHolds();

    bool isExitRequested() const { return exitRequested_.load() != 0; }
    // The run's failure: the code of the first step (or shift) that failed, kept through every later
    // dialog, so that the final report and the exit code say failure; 0 while nothing failed or when the
    // interface ignores errors.
    int32_t hasErrors() const { return failure_.load(); }
    // The result of the last procedure or named special step (non-zero: it failed).
    int32_t lastStepResult() const { return errorCode_.load(); }
    bool isAborted() const { return aborted_ != 0; }
    DialogPosition getCurrentDialogPosition() const { return position_; }

private:
    class FullInstallerInitializationProcedure;
    class InstallationProcedure;

    [[gnu::format(printf, 2, 3)]] void log(const char* format, ...) const;
    // The record at a position, null when there is none.
    DialogRecord* recordAt(DialogPosition position) const;
    // Sets the variable that the description names for the DlgCondition control, when it names one.
    void setDialogConditionVariable(const char* value);
    // True when the dialog's check object lets the flow pass it (also when it has none).
    bool conditionHolds(DialogRecord& record);
    bool conditionTextHolds(const char* condition) const;
    // The leave part shared by setDialog and enterSubDialog: the kept controls named to the interface.
    void keepRetainedControls();
    void runLeaveTriggersOnce();
    // The "Finish" test of nextDialog: true (and the flow aborted) on a finishing page.
    bool leavesFinishPage();
    // nextDialog's forward walk from the current position; see DialogFlow.cpp.
    int32_t walkForward(int32_t n);
    void markLeftSubDialog(int32_t index);
    void finishStep();
    // Stores a step's result as errorCode and keeps the first failure for the run.
    void recordStepResult(int32_t code);
    // Keeps `code` as the run's failure unless one is kept, with its cause: the first error text added
    // since the step began (when `fromStep`), else `fallback`.
    void recordFailure(int32_t code, const std::string& fallback, bool fromStep = true);
    // Remembers where the error list stands, so that a failure of the step names the step's own cause.
    void beginStep();
    // The installation step and what follows it (RunOutcome.cpp): a failed or cancelled installation is
    // taken back at once unless a later RevertInstallation dialog of the flow will do it.
    int32_t runInstallationStep();
    bool flowRevertsLater() const;
    void takeBackInstallation(InstallerUI* ui);
    // A cancel that arrived during a step, carried out once the step has ended.
    void carryOutPendingCancel();
    void requestCancelledExit();
    void ensureThreadManager();
    // Named special steps (NamedSpecialDialogs.cpp).
    int32_t registerStep();
    int32_t unregisterStep();
    void blockDialog(DialogPosition position);
    int32_t usbStep(DialogPosition position, DialogRecord& record);
    int32_t runningAppsStep(DialogPosition position, DialogRecord& record);
    int32_t externalUninstallStep(DialogPosition position, DialogRecord& record, bool pageShown);
    void finishSummaryStep();
    void performButtonAction(const char* action, bool& stop);
    // Logs (with `format` and the chain's text) and releases the chain of an exit-page operation.
    void logExitPageError(KUtils::ErrorRecord* error, const char* format) const;

    std::unique_ptr<BackgroundChecksum> checksum_;
    std::function<void()> onChecksumMismatch_;
    enum class ChecksumState { Unchecked, Passed, Failed };
    ChecksumState checksumState_ = ChecksumState::Unchecked;
    std::atomic<int32_t> exitRequested_{0};
    std::atomic<int32_t> errorCode_{0};
    std::atomic<int32_t> failure_{0};
    std::atomic<int32_t> cancelPending_{0};   // a console event arrived while a step ran
    std::atomic<int32_t> cancelled_{0};       // the run was cancelled
    std::atomic<int32_t> installed_{0};       // this run's installation step ran (install mode)
    std::atomic<int32_t> toTakeBack_{0};      // ... and failed, and is not taken back yet
    std::atomic<int32_t> takenBack_{0};
    std::atomic<int32_t> registered_{0};      // this run registered the product
    std::atomic<int32_t> runFinished_{0};
    int32_t stepErrorStart_ = 0;              // the error list's count when the current step began
    mutable std::mutex causeLock_;
    std::string failureCause_;
    int32_t aborted_ = 0;
    uint8_t leaveTriggersDone_ = 0;
    uint8_t taskListActive_ = 0;
    GenericUI* userInterface_;
    Installer* installer_;
    Wini* wini_;  // the installer as its Windows kind, for its system steps; null for another kind
    PConsole* log_;
    VariableManager* variables_;
    DialogPosition position_;
    std::unique_ptr<FullInstallerInitializationProcedure> initProcedure_;
    std::unique_ptr<InstallationProcedure> installProcedure_;
    std::vector<std::unique_ptr<InstallationProcedure>> retiredProcedures_;
    std::unique_ptr<KUtils::ThreadManager> threadManager_;
};
