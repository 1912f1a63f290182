// The dialogs whose element name gives them a built-in step when they are set: registering and
// unregistering the product, the cleanup details, the pre-uninstall and post-install steps, waiting for
// USB devices, for running applications to end and for other makers' applications to be uninstalled, and
// the error summary of the finish pages. A dialog whose check fails is blocked: the interface keeps
// "Next" disabled until the check holds.
#include "app/DialogManager.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "actions/ExternalInstallationCondition.h"
#include "actions/windows/Wini.h"
#include "app/DialogConditions.h"
#include "app/GenericUI.h"
#include "description/DialogRecord.h"
#include "description/Installer.h"

namespace {

bool named(const DialogRecord& record, const char* name) {
    return std::strcmp(record.name, name) == 0;
}

} // namespace

void DialogManager::blockDialog(DialogPosition position) {
    userInterface_->setControlsEnabled(position.dialog, position.subDialog, 1);
    installer_->setInstallerState(InstallerState::Blocked);
    userInterface_->updateNavigation(position.dialog, position.subDialog);
}

int32_t DialogManager::registerStep() {
    if (installer_->isUninstallMode()) {
        log("WARNING: Tried to register application during uninstallation");
        return 1;
    }
    if (takenBack_.load()) {
        // Nothing is left to be uninstalled: an entry would name an uninstaller that is gone.
        log("The installation was taken back; the application is not registered");
        return 0;
    }
    KUtils::ErrorRecord* error = nullptr;
    int32_t result = 0;
    if (installer_->registerApplication(error)) {
        char text[4096];
        if (KUtils::formatErrorChain(error, text, sizeof text) == 0)
            std::snprintf(text, sizeof text, "%s", "<Unknown>");
        log("ERROR: RegisterApplication failed: %s", text);
        if (ErrorTextList* errors = installer_->getErrorList())
            addErrorText(*errors, ("FAILED to register the application: " + KUtils::getErrorMessages(error)).c_str());
        result = 1;
    } else {
        registered_.store(1);
    }
    KUtils::releaseError(error);
    return result;
}

int32_t DialogManager::unregisterStep() {
    if (!installer_->isUninstallMode())
        return 0;
    char name[1024] = {};
    if (installer_->getProductFullName(name, sizeof name) != 0)
        return 1;
    return installer_->unregisterApplication(name) ? 0 : 1;
}

// The USB check is made once and kept with the dialog; true when the dialog had to be blocked.
int32_t DialogManager::usbStep(DialogPosition position, DialogRecord& record) {
    if (!record.conditionObject) {
        auto devices = std::make_shared<AttachedUsbCondition>();
        if (wini_)
            wini_->testUsb(devices->devices(), record);
        record.conditionObject = devices;
    }
    if (conditionHolds(record))
        return 0;
    log("Found an attached USB device to the computer");
    blockDialog(position);
    return 1;
}

int32_t DialogManager::runningAppsStep(DialogPosition position, DialogRecord& record) {
    setDialogConditionVariable("2");
    installer_->setInstallerState(InstallerState::Busy);
    userInterface_->updateNavigation(position.dialog, position.subDialog);
    auto running = std::make_shared<RunningAppsCondition>(userInterface_);
    if (wini_)
        wini_->terminateApps(running->applications(), record, userInterface_);
    setDialogConditionVariable("0");
    record.conditionObject = running;
    const bool holds = !running->isMet(*installer_);
    if (!holds && !userInterface_->isGraphical())
        running->report(userInterface_, "The installation can not continue, because the processes listed above are "
                                        "running.");
    if (holds) {
        installer_->setInstallerState(InstallerState::Idle);
        return 0;
    }
    log("Running applications found");
    blockDialog(position);
    return 1;
}

int32_t DialogManager::externalUninstallStep(DialogPosition position, DialogRecord& record, bool pageShown) {
    if (!record.conditionObject && wini_)
        wini_->uninstallExternalLegacy(std::make_shared<ExternalInstallationCondition>(), record, userInterface_);
    if (pageShown || conditionHolds(record))
        return 0;
    blockDialog(position);
    return 1;
}

void DialogManager::finishSummaryStep() {
    const ErrorTextList* summary = installer_->getErrorList();
    if (!wini_ || !summary || summary->count < 1)
        return;
    char title[512];
    std::snprintf(title, sizeof title, "%s errors summary:",
                  installer_->isUninstallMode() ? "Uninstallation" : "Installation");
    wini_->showInstallationErrors(summary, userInterface_, title);
}

int32_t DialogManager::runNamedSpecialDialog(DialogPosition position, DialogRecord& record, int32_t& advance,
                                             bool pageShown) {
    beginStep();
    int32_t result = 0;
    bool isNamed = true;
    bool stepShown = false;  // a blocked dialog's page was shown by the block
    const bool changesMachine = named(record, "RegisterApplication") || named(record, "UnregisterApplication") ||
                                named(record, "PreUninstall") || named(record, "PostInstall") ||
                                named(record, "RunningApps") || named(record, "ExternalUninstall");
    if (changesMachine && !checksumHolds())
        return 1;
    if (named(record, "RegisterApplication")) {
        result = registerStep();
    } else if (named(record, "UnregisterApplication")) {
        result = unregisterStep();
    } else if (named(record, "CleanupDetails")) {
        if (wini_)
            wini_->showCleanupDetails(userInterface_);
    } else if (named(record, "PreUninstall")) {
        result = installer_->runPreUninstall(userInterface_);
    } else if (named(record, "PostInstall")) {
        result = installer_->createConfigFile(userInterface_);
        if (result == 0)
            advance = 1;
    } else if (named(record, "AttachUSB") || named(record, "DetachUSB")) {
        stepShown = usbStep(position, record) != 0;
    } else if (named(record, "RunningApps")) {
        stepShown = runningAppsStep(position, record) != 0;
    } else if (named(record, "ExternalUninstall")) {
        stepShown = externalUninstallStep(position, record, pageShown) != 0;
    } else if (named(record, "Finish") || named(record, "BadFinish")) {
        finishSummaryStep();
    } else {
        isNamed = false;
    }
    recordStepResult(result);
    if (!pageShown && !stepShown)
        userInterface_->setControlsEnabled(position.dialog, position.subDialog, 1);
    if ((record.flags & kDialogBusy) && installer_->currentState() == InstallerState::Busy) {
        installer_->setInstallerState(InstallerState::Idle);
        userInterface_->updateNavigation(position.dialog, position.subDialog);
    }
    return isNamed ? 1 : 0;
}
