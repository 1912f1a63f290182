/*
 * Runs the start-up of the installer and the steps of the special dialogs, and turns each step's
 * code into the run's state. Control goes from initAndRunUI through initInstaller to runUI, and
 * later from runSpecialDialog through runProcedureStep and recordStepResult to finishStep. With a
 * synchronous interface that chain is one nested call. With an asynchronous one the worker goes as
 * far as recordStepResult, and its posted event brings the main thread to runUI or
 * onInstallationFinished. The checksum verdict is asked for before a step begins, and a mismatch
 * ends the run.
 */
#include "app/DialogManager.h"

#include <cstdarg>
#include <cstring>
#include <string>

#include "actions/windows/Wini.h"
#include "app/GenericUI.h"
#include "package/BackgroundChecksum.h"
#include "core/PConsole.h"
#include "core/ThreadManager.h"
#include "description/DialogRecord.h"
#include "description/Installer.h"

namespace {

// The special dialogs, by element name (exact case), in the order of their step kinds.
constexpr const char* kSpecialDialogNames[] = {"Uninstall",           "CopyProgress",       "RevertInstallation",
                                               "RevertUninstallation", "InstallationCleanup", "EmbeddedInstall",
                                               "MtllibDownload"};

// The index in the table is the step kind, so the table and StepKind must keep the same order:
// "EmbeddedInstall" is entry 5, which is kEmbeddedInstall. An ordinary dialog gives -1.
int32_t specialDialogKind(const char* name) {
    for (int32_t kind = 0; kind < int32_t(std::size(kSpecialDialogNames)); ++kind) {
        if (std::strcmp(name, kSpecialDialogNames[kind]) == 0)
            return kind;
    }
    return -1;
}

} // namespace

// The initialisation on a worker thread of an asynchronous interface; the interface starts on its event.
class DialogManager::FullInstallerInitializationProcedure : public KUtils::ThreadProcedure {
public:
    explicit FullInstallerInitializationProcedure(DialogManager& owner) : owner_(owner) {}
    // The procedure owns the error chain, so result() is valid only while the procedure lives.
    ~FullInstallerInitializationProcedure() override { KUtils::releaseError(result_); }

    void run(void*) override {
        DialogManager& owner = owner_;
        owner.initInstaller(result_);
        owner.userInterface_->postCommandEvent(kInitialisedEvent);
    }
    const char* getName() override { return "initInstaller"; }
    // Read on the main thread after the event only.
    const KUtils::ErrorRecord* result() const { return result_; }

private:
    DialogManager& owner_;
    KUtils::ErrorRecord* result_ = nullptr;
};

// One special dialog's step on a worker thread of an asynchronous interface.
class DialogManager::InstallationProcedure : public KUtils::ThreadProcedure {
public:
    InstallationProcedure(DialogManager& owner, int32_t kind) : owner_(owner), kind_(kind) {}

    void run(void*) override {
        running_.store(1);
        DialogManager& owner = owner_;
        // The step and recordStepResult both look up position_ on this thread, so the position
        // must stay on the step's dialog until the event has been posted.
        owner.recordStepResult(owner.runProcedureStep(kind_));
        running_.store(0);
        // The event may make the main thread replace (and delete) this procedure: nothing of it is touched
        // after the post.
        owner.userInterface_->postCommandEvent(kStepDoneEvent);
    }
    const char* getName() override { return "InstallOp"; }

private:
    DialogManager& owner_;
    int32_t kind_;
    std::atomic<int32_t> running_{0};
};

// An installer that is not a Wini leaves wini_ null, and the steps that need it then return -1. A
// null installer is accepted here and makes recordAt find no record.
DialogManager::DialogManager(Installer* installer, GenericUI* ui, PConsole* log)
    : userInterface_(ui), installer_(installer), wini_(dynamic_cast<Wini*>(installer)), log_(log),
      variables_(installer ? installer->getVariableManager() : nullptr) {}

// Workers run on raw pointers to the procedures, and these call back into this object. Freeing a
// procedure before its worker is joined would leave the thread on freed memory.
DialogManager::~DialogManager() {
    checksum_.reset();
    threadManager_.reset();
    installProcedure_.reset();
    retiredProcedures_.clear();
    initProcedure_.reset();
}

void DialogManager::log(const char* format, ...) const {
    if (!log_)
        return;
    va_list arguments;
    va_start(arguments, format);
    log_->printV(format, arguments);
    va_end(arguments);
}

// Resetting the state makes the next checksumHolds ask the new check instead of reusing an earlier
// verdict.
void DialogManager::setChecksumCheck(std::unique_ptr<BackgroundChecksum> check, std::function<void()> onMismatch) {
    checksum_ = std::move(check);
    onChecksumMismatch_ = std::move(onMismatch);
    checksumState_ = ChecksumState::Unchecked;
}

// The check is asked once and its verdict kept, so later calls return at once.
bool DialogManager::checksumHolds() {
    if (!checksum_ || checksumState_ == ChecksumState::Passed)
        return true;
    if (checksumState_ == ChecksumState::Failed)
        return false;
    if (checksum_->passed()) {
        checksumState_ = ChecksumState::Passed;
        log("Checksum successfully verified.");
        return true;
    }
    // The state is set before the callback runs, so a call back into checksumHolds from there
    // returns false without reporting again. Unless the interface ignores errors, -3 also becomes
    // the run's failure if none is kept yet.
    checksumState_ = ChecksumState::Failed;
    recordStepResult(-3);
    if (onChecksumMismatch_)
        onChecksumMismatch_();
    exitRequested_.store(1);
    return false;
}

KUtils::ErrorRecord* DialogManager::initInstaller(KUtils::ErrorRecord*& error) {
    if (!installer_->isUninstallInit()) {
        // The embedded installations are tried only when the file manager returned no error, so
        // the chain handed back belongs to the first part that failed.
        if (installer_->initFileManager(error) || installer_->initEmbeddedInstallations(error))
            return error;
    }
    const int32_t result = installer_->initInstallation();
    if (result != 0)
        KUtils::makeError(error, "DialogManager::initInstaller", result,
                          "Exctacting information for installation failed.");
    return error;
}

void DialogManager::ensureThreadManager() {
    if (!threadManager_)
        threadManager_.reset(KUtils::createThreadManager());
}

KUtils::ErrorRecord* DialogManager::initAndRunUI(KUtils::ErrorRecord*& error) {
    if (userInterface_->isAsynchronous() && !installer_->isUninstallInit()) {
        // The old manager goes first, because the assignment to initProcedure_ below frees the
        // former procedure, which one of its workers could still be using.
        threadManager_.reset();
        threadManager_.reset(KUtils::createThreadManager());
        initProcedure_ = std::make_unique<FullInstallerInitializationProcedure>(*this);
        // Only a failure to start the worker is reported here. A failure of the initialisation
        // itself stays in the procedure until runUI reads it.
        if (!threadManager_ || threadManager_->runProcedure(initProcedure_.get(), nullptr) != 0)
            return KUtils::makeError(error, "DialogManager::initAndRunUI", -1,
                                     "Could not start the initialisation of the installer");
        return error;
    }
    if (initInstaller(error))
        return error;
    return runUI(error);
}

KUtils::ErrorRecord* DialogManager::initAndUnpack(KUtils::ErrorRecord*& error) {
    if (initInstaller(error))
        return error;
    // A mismatch adds nothing to the error chain. The caller sees it through lastStepResult, which
    // is -3, and through isExitRequested.
    if (!checksumHolds())
        return error;
    const int32_t result = installer_->install(userInterface_);
    if (result != 0)
        KUtils::makeError(error, "DialogManager::initAndUnpack", result, "Failed to unpack the installation");
    return error;
}

KUtils::ErrorRecord* DialogManager::runUI(KUtils::ErrorRecord*& error) {
    // There is no procedure when the initialisation ran on the calling thread, since initAndRunUI
    // has then already returned any error.
    if (initProcedure_ && initProcedure_->result()) {
        char text[4096];
        KUtils::formatErrorChain(initProcedure_->result(), text, sizeof text);
        log("Failed to initialize the installer: %s", text);
        userInterface_->closeUI();
        return KUtils::makeError(error, "DialogManager::runUI", -1, "Failed to initialize the installer");
    }
    log("Starting installation UI");
    const int32_t started = userInterface_->startUI();
    // A synchronous interface's flow has ended: what it leaves undone is settled before the report.
    if (!userInterface_->isAsynchronous())
        finishRun(userInterface_);
    userInterface_->finishUI();
    if (started != 0) {
        log("ERROR: There were errors during the installation UI startup %d", started);
        return KUtils::makeError(error, "DialogManager::runUI", -1, "installation UI startup failed");
    }
    // A synchronous interface has run the whole flow: a failed run ends with its failure's code, unless
    // the interface stored a result of its own.
    if (!userInterface_->isAsynchronous() && failure_.load() != 0 && !userInterface_->hasResult())
        userInterface_->setResult(failure_.load());
    return error;
}


bool DialogManager::runSpecialDialog(DialogPosition position, DialogRecord& record) {
    const int32_t kind = specialDialogKind(record.name);
    if (kind < 0)
        return false;
    // True on a mismatch as well: the dialog is still a special one, although its step is not
    // taken.
    if (!checksumHolds())
        return true;
    // This comes before anything that can add an error text, so that a failure names this step's
    // cause and not an older one.
    beginStep();
    userInterface_->setControlsEnabled(position.dialog, position.subDialog, 1);
    installer_->setInstallerState(InstallerState::StepRunning);
    userInterface_->updateNavigation(position.dialog, position.subDialog);
    if (!userInterface_->isAsynchronous()) {
        recordStepResult(runProcedureStep(kind));
        finishStep();
        return true;
    }
    ensureThreadManager();
    // The step before has ended, yet its worker may still be letting go of it: it is freed with the
    // thread manager.
    if (installProcedure_)
        retiredProcedures_.push_back(std::move(installProcedure_));
    installProcedure_ = std::make_unique<InstallationProcedure>(*this, kind);
    if (!threadManager_ || threadManager_->runProcedure(installProcedure_.get(), nullptr) != 0) {
        // No worker: the step cannot run, and the flow must not wait for its event.
        log("ERROR: Could not start the step of the dialog \"%s\"", record.name);
        recordStepResult(-1);
        installer_->setInstallerState(InstallerState::Idle);
        userInterface_->updateNavigation(-1, -1);
    }
    return true;
}

// The last code and the run's failure are kept apart. With steps ending in 5, 0 and 7,
// lastStepResult gives 7 while hasErrors still gives 5. An interface that ignores errors gets only
// the former.
void DialogManager::recordStepResult(int32_t code) {
    errorCode_.store(code);
    if (code == 0 || userInterface_->ignoresErrors())
        return;
    // The fallback text for code -1 on "CopyProgress" reads: The step of the dialog "CopyProgress"
    // failed (-1). Without a record at the position the name becomes "?".
    const DialogRecord* current = recordAt(position_);
    recordFailure(code, std::string("The step of the dialog \"") + (current ? current->name : "?") + "\" failed (" +
                            std::to_string(code) + ")");
}

void DialogManager::finishStep() {
    // Idle comes before the pending cancel, so a console event arriving from here on counts as one
    // between steps and does not wait for a step that has already ended.
    installer_->setInstallerState(InstallerState::Idle);
    carryOutPendingCancel();
    if (taskListActive_)
        userInterface_->finishTask();
    userInterface_->updateNavigation(-1, -1);
    const DialogRecord* current = recordAt(position_);
    // This stays last because nextDialog may reach another special dialog and begin its step. An
    // interface that is not graphical does not advance here; the console's own loop does the
    // shift.
    if (current && (current->flags & kDialogAutoNext) && userInterface_->isGraphical())
        nextDialog(1);
}

void DialogManager::onInstallationFinished() {
    finishStep();
}

// Runs on the worker thread under an asynchronous interface and on the caller's otherwise. Zero is
// success, and an unknown kind also counts as success.
int32_t DialogManager::runProcedureStep(int32_t kind) {
    switch (kind) {
    case kUninstallPrevious:
        return wini_ ? wini_->uninstallPrevious(userInterface_) : -1;
    case kCopyProgress:
        // The variables are set before the mode is tested, so both the uninstallation and the
        // installation see them.
        installer_->setPreinstallFieldVariables();
        if (installer_->isUninstallMode())
            return installer_->uninstall(userInterface_, false);
        return runInstallationStep();
    case kRevertInstallation:
        // The flags change before the revert starts, so the installation counts as taken back
        // whatever code the revert returns.
        toTakeBack_.store(0);
        takenBack_.store(1);
        return installer_->revertInstallation(userInterface_);
    case kRevertUninstallation:
        return installer_->revertUninstallation(userInterface_);
    case kInstallationCleanup:
        return wini_ ? wini_->runCleanup(userInterface_) : -1;
    case kEmbeddedInstall: {
        installer_->setPreinstallFieldVariables();
        const DialogRecord* current = recordAt(position_);
        const char* alias = current ? PString::text(current->installerAlias) : nullptr;
        // A missing record, a missing alias and an empty alias all end the step with -1.
        if (!alias || !*alias) {
            if (log_)
                log_->alert("A \"EmbeddedInstall\" dialog without specified \"InstallerAlias\" attribute");
            return -1;
        }
        KUtils::ErrorRecord* error = nullptr;
        // Null from installEmbedded means success. Otherwise this code owns the chain and must
        // read its text and code before releasing it.
        if (!installer_->installEmbedded(error, alias, userInterface_))
            return 0;
        char text[4096];
        KUtils::formatErrorChain(error, text, sizeof text);
        log("ERROR: %s", text);
        const int32_t code = KUtils::getErrorCode(error);
        KUtils::releaseError(error);
        return code;
    }
    case kMaterialLibraryDownload:
        // The download reports its outcome in its own status variable; the step never fails the flow.
        installer_->downloadMtlLib(userInterface_);
        return 0;
    default:
        return 0;
    }
}

// Only a negative dialog index is refused here. A subDialog of -1 is passed on, as it stands for
// the dialog itself.
DialogRecord* DialogManager::recordAt(DialogPosition position) const {
    if (!installer_ || position.dialog < 0)
        return nullptr;
    return installer_->editSubDialog(position.dialog, position.subDialog);
}
