// GenericUI: the user interface as application control drives it. InstallerUI (description/InstallerUI.h)
// holds the reporting half that the installer and its actions call; GenericUI adds the page and flow half
// (start and finish, show and leave dialogs, navigation, cancel, run with a procedure) and the common state
// of every interface: the stored process result, the input provider, the dialog manager and the installer.
// The console interface and the graphical interface derive from it; commonMain creates one through the
// program's UserInterfaceFactory (app/UserInterfaceFactory.h) and hands it the installer and the
// DialogManager, then calls run with userInterfaceCallback.
//
//   ui->installer = installer;
//   ui->setDialogManager(dialogs);
//   const int32_t result = ui->run(userInterfaceCallback, &context, dialogs);  // the exit code
//
// Positions are {dialog index, sub-dialog index}; -1 as sub-dialog index means the dialog itself.
#pragma once

#include <cstdint>
#include <memory>

#include "core/ErrorChain.h"
#include "description/DialogFlowControl.h"
#include "description/InstallerUI.h"

class Installer;
class InputProvider;

// The procedure that run calls (userInterfaceCallback): it gets run's context and returns the result.
using UIProcedure = int32_t (*)(void* context);

class GenericUI : public InstallerUI, public DialogFlowControl {
public:
    // The default titles that showMessage uses for an empty title without flag bit 0, by kind.
    static constexpr const char* kDefaultTitles[3] = {"Tarvo Group Installer Information",
                                                      "Tarvo Group Installer Warning", "Tarvo Group Installer Error"};
    static constexpr uint32_t kMessageUntitled = 1;  // showMessage flags bit 0: no default title
    // What createInputProvider gives for a configuration file that is no usable one.
    static constexpr int32_t kUnusableConfigurationFile = -1;

    // `uninstallerMode`: commonMain passes the uninstall-application flag; `secondSetting`: the console
    // passes the ignore-errors value, the graphical interface 0.
    GenericUI(int32_t uninstallerMode, int32_t secondSetting);
    ~GenericUI() override;

    // ---- Pages and flow, called by the DialogManager
    // 0 when started; non-zero is an error count. The console runs its whole dialog loop here; the
    // graphical interface shows its main frame and returns.
    virtual int32_t startUI() = 0;
    virtual int32_t finishUI() = 0;
    virtual int32_t showDialog(int32_t dialog) = 0;
    virtual int32_t showSubDialog(int32_t dialog, int32_t subDialog) = 0;
    // Re-reads the installer state and enables or disables navigation; (-1, -1) after a step.
    virtual int32_t updateNavigation(int32_t dialog, int32_t subDialog) = 0;
    // Runs the dialog's update triggers and reloads what `parts` names (31: everything).
    virtual int32_t updateDialog(int32_t dialog, int32_t subDialog, uint32_t parts, int32_t relayout) = 0;
    virtual int32_t refreshControls(int32_t dialog, int32_t subDialog) = 0;
    virtual int32_t updateControlConditions() = 0;
    // Ends the interface's own loop (the graphical one); here nothing.
    virtual int32_t closeUI() { return 0; }
    // Empty chains here: there is no exit confirmation page.
    virtual KUtils::ErrorRecord* setExitConfirmationDialog(KUtils::ErrorRecord*& error) { return error; }
    virtual KUtils::ErrorRecord* returnFromExitConfirmation(KUtils::ErrorRecord*& error) { return error; }
    virtual int32_t setControlsEnabled(int32_t dialog, int32_t subDialog, int32_t show) = 0;
    virtual int32_t beginDialog(int32_t dialog) = 0;
    virtual int32_t beginSubDialog(int32_t dialog, int32_t subDialog) = 0;
    // Stores the field values of the page being left.
    virtual int32_t endDialog(int32_t dialog) = 0;
    virtual int32_t endSubDialog(int32_t dialog, int32_t subDialog) = 0;
    virtual int32_t resetPageState() = 0;
    virtual int32_t destroyDialogControls() = 0;
    // Keeps the named control of the page being left alive into the next page.
    virtual int32_t keepControl(const char* name) = 0;
    // Non-zero when the user confirmed the cancel. May be called from the console control handler's thread.
    virtual int32_t confirmCancel() = 0;
    virtual int32_t setNavigationEnabled(int32_t enabled) = 0;
    // True when the procedures run on a worker thread and report by command events (the graphical one).
    virtual bool isAsynchronous() = 0;
    // An asynchronous interface posts the command event `id` to its application object, which answers it
    // on the main thread: DialogManager::kInitialisedEvent with runUI, kStepDoneEvent with
    // onInstallationFinished. Called from the procedures' worker thread; a synchronous interface gets none.
    virtual void postCommandEvent(int32_t id) { (void)id; }
    virtual void setDialogManager(DialogManager* manager) { dialogManager_ = manager; }
    DialogManager* getDialogManager() override { return dialogManager_; }
    virtual void setTaskCount(int32_t count) { (void)count; }
    virtual void startTask() {}
    virtual void finishTask() {}
    int32_t getSecondSetting() override { return secondSetting_; }
    virtual int32_t setTaskState(const char* name, const char* label, int32_t state) = 0;
    // 1 show, 2 hide, 3 iconize, 4 restore.
    virtual int32_t setWindowState(int32_t state) = 0;
    virtual void openHelp() {}
    const char* getClassName() override { return "GenericUI"; }
    // The process result: run returns it instead of the procedure's own once it was stored.
    void setResult(int32_t code) {
        result_ = code;
        hasResult_ = 1;
    }
    bool hasResult() const { return hasResult_ != 0; }
    int32_t result() const { return result_; }

    // Chooses and initialises the input provider by mode (exact case): "uninstall" the interactive one in
    // uninstall mode; "autoUninstall" / "autoInstall" the automated one without a file; any other
    // non-empty text the automated one reading that configuration file (kUnusableConfigurationFile when it
    // cannot start: nothing falls back to asking); an empty text the interactive one. 0 when the kept
    // provider started, else 1 (also when the interface makes no providers).
    virtual int32_t createInputProvider(const char* mode);
    InputProvider* inputProvider() const { return inputProvider_.get(); }

    // Runs `procedure` with `context` the interface's way. The stored result when one was stored, else
    // the procedure's (or the event loop's) own.
    virtual int32_t run(UIProcedure procedure, void* context, DialogManager* manager) = 0;

    int32_t uninstallerMode() const { return uninstallerMode_; }

    // ---- The dialog flow as triggers reach it (description/DialogFlowControl.h): the DialogManager's.
    void performUIAction(const char* action) override;
    void getCurrentDialogPosition(int32_t& dialog, int32_t& subDialog) override;

    // The run's installer (not owned), set by commonMain right after construction.
    Installer* installer = nullptr;

protected:
    // The providers of the interface kind: null when it has none (the console makes both kinds).
    virtual std::unique_ptr<InputProvider> makeInteractiveProvider(bool uninstall);
    virtual std::unique_ptr<InputProvider> makeAutomatedProvider(const char* configFile, bool uninstall);

private:
    // Replaces the provider and answers 0 when it started.
    int32_t keepProvider(std::unique_ptr<InputProvider> provider);

    int32_t result_ = 0;
    int32_t hasResult_ = 0;
    std::unique_ptr<InputProvider> inputProvider_;
    int32_t uninstallerMode_;
    int32_t secondSetting_;
    DialogManager* dialogManager_ = nullptr;
};
