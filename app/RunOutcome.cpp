// How a run ends: the run's first failure and its cause, a cancel that arrives while a step runs, and an
// installation of this run that failed or was cancelled, which is taken back before the run ends unless
// the description's own RevertInstallation dialog does it.
#include "app/DialogManager.h"

#include <cstring>
#include <string>

#include "app/GenericUI.h"
#include "core/SystemUtilsFiles.h"
#include "description/ControlVariables.h"
#include "description/DialogRecord.h"
#include "description/Installer.h"
#include "description/InstallerRecords.h"
#include "description/InstallerState.h"

namespace {

constexpr const char* kCancelledCause = "The installation was cancelled.";

} // namespace

void DialogManager::beginStep() {
    const ErrorTextList* errors = installer_ ? installer_->getErrorList() : nullptr;
    stepErrorStart_ = errors ? errors->count : 0;
}

void DialogManager::recordFailure(int32_t code, const std::string& fallback, bool fromStep) {
    int32_t none = 0;
    if (code == 0 || !failure_.compare_exchange_strong(none, code))
        return;
    const ErrorTextList* errors = installer_ ? installer_->getErrorList() : nullptr;
    std::lock_guard<std::mutex> hold(causeLock_);
    failureCause_ = fromStep && errors && stepErrorStart_ >= 0 && stepErrorStart_ < errors->count
                        ? std::string((*errors)[stepErrorStart_].text)
                        : fallback;
}

std::string DialogManager::failureCause() const {
    std::lock_guard<std::mutex> hold(causeLock_);
    return failure_.load() != 0 ? failureCause_ : std::string();
}

void DialogManager::cancel() {
    if (installer_ && refusesCancel(installer_->currentState())) {
        if (cancelPending_.exchange(1) != 0)
            return;
        log("Cancel requested while a step runs: the step ends first");
        const char* text = "The installation is cancelled: the current step ends first, then what it changed is "
                           "taken back.";
        // A message box would keep the event's thread waiting; the graphical interface shows it as running
        // text instead.
        if (userInterface_->isAsynchronous())
            userInterface_->appendRunningText(text, true);
        else
            userInterface_->showMessage(text, nullptr, 1, 0);
        return;
    }
    if (userInterface_ && userInterface_->confirmCancel())
        requestCancelledExit();
}

void DialogManager::requestCancelledExit() {
    cancelled_.store(1);
    log("The run was cancelled");
    recordFailure(kCancelledResult, kCancelledCause, false);
    exitRequested_.store(1);
}

void DialogManager::carryOutPendingCancel() {
    if (cancelPending_.exchange(0) != 0)
        requestCancelledExit();
}

int32_t DialogManager::runInstallationStep() {
    const int32_t result = installer_->install(userInterface_);
    installed_.store(1);
    const bool failed = result != 0 && !userInterface_->ignoresErrors();
    if (failed || cancelPending_.load())
        toTakeBack_.store(1);
    // A cancelled run goes no further, so a later RevertInstallation dialog would never be reached.
    if (toTakeBack_.load() && (cancelPending_.load() || !flowRevertsLater()))
        takeBackInstallation(userInterface_);
    return result;
}

bool DialogManager::flowRevertsLater() const {
    const int32_t count = installer_->getDialogCount();
    for (int32_t dialog = position_.dialog < 0 ? 0 : position_.dialog; dialog < count; ++dialog) {
        const DialogRecord* record = installer_->getSubDialog(dialog, -1);
        if (!record || !conditionTextHolds(record->condition))
            continue;
        if (dialog > position_.dialog && std::strcmp(record->name, "RevertInstallation") == 0)
            return true;
        const int32_t first = dialog == position_.dialog ? position_.subDialog + 1 : 0;
        for (int32_t sub = first < 0 ? 0 : first; sub < record->subDialogs.count; ++sub) {
            const DialogRecord& child = record->subDialogs[sub];
            if (std::strcmp(child.name, "RevertInstallation") == 0 && conditionTextHolds(child.condition))
                return true;
        }
    }
    return false;
}

void DialogManager::takeBackInstallation(InstallerUI* ui) {
    toTakeBack_.store(0);
    takenBack_.store(1);
    log("The installation did not complete: taking it back");
    if (ui)
        ui->setStatusText("Taking back the installation");
    // Without an action log nothing of the installation was written; only earlier installations it
    // removed may have to come back.
    char logPath[Installer::kPathSize] = {};
    const bool logged = installer_->getInstallLogFile(logPath, sizeof logPath) == 0 && *logPath &&
                        KUtils::fileExists(logPath);
    const int32_t reverted = logged ? installer_->revertInstallation(ui) : installer_->revertUninstallation(ui);
    if (registered_.load()) {
        char name[1024] = {};
        if (installer_->getProductFullName(name, sizeof name) == 0)
            installer_->unregisterApplication(name);
    }
    const char* errorVariable = installer_->getControlVariableName(kControlInstallError);
    if (variables_ && *errorVariable)
        variables_->setValue(errorVariable, "1");
    if (reverted != 0) {
        if (ErrorTextList* errors = installer_->getErrorList())
            addErrorText(*errors, "FAILED to take the installation back completely");
    }
    if (ui)
        ui->setStatusText(reverted == 0 ? "The installation was taken back." : "The installation could not be taken "
                                                                                "back completely.");
}

void DialogManager::finishRun(InstallerUI* ui) {
    if (runFinished_.exchange(1) != 0)
        return;
    carryOutPendingCancel();
    // A cancelled installation is taken back as long as it is not registered: a registered product is
    // removed by its uninstaller.
    const bool cancelledBeforeRegistering =
        cancelled_.load() && installed_.load() && !takenBack_.load() && !registered_.load();
    if (toTakeBack_.load() || cancelledBeforeRegistering)
        takeBackInstallation(ui);
}
