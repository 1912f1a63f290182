#include "app/DialogManager.h"

#include <cstdarg>

#include "app/GenericUI.h"
#include "core/PConsole.h"
#include "description/DescriptionAttributes.h"
#include "description/Installer.h"

DialogManager::DialogManager(Installer* installer, GenericUI* ui, PConsole* log)
    : userInterface_(ui), installer_(installer), log_(log),
      variables_(installer ? installer->getVariableManager() : nullptr) {}

void DialogManager::log(const char* format, ...) const {
    if (!log_)
        return;
    va_list arguments;
    va_start(arguments, format);
    log_->printV(format, arguments);
    va_end(arguments);
}

KUtils::ErrorRecord* DialogManager::initInstaller(KUtils::ErrorRecord*& error) {
    if (!installer_->isUninstallInit()) {
        if (installer_->initFileManager(error) || installer_->initEmbeddedInstallations(error))
            return error;
    }
    const int32_t result = installer_->initInstallation();
    if (result != 0)
        KUtils::makeError(error, "DialogManager::initInstaller", result,
                          "Exctacting information for installation failed.");
    return error;
}

KUtils::ErrorRecord* DialogManager::initAndRunUI(KUtils::ErrorRecord*& error) {
    if (initInstaller(error))
        return error;
    return runUI(error);
}

KUtils::ErrorRecord* DialogManager::initAndUnpack(KUtils::ErrorRecord*& error) {
    if (initInstaller(error))
        return error;
    const int32_t result = installer_->install(userInterface_);
    if (result != 0)
        KUtils::makeError(error, "DialogManager::initAndUnpack", result, "Failed to unpack the installation");
    return error;
}

KUtils::ErrorRecord* DialogManager::runUI(KUtils::ErrorRecord*& error) {
    log("Starting installation UI");
    const int32_t started = userInterface_->startUI();
    userInterface_->finishUI();
    if (started != 0) {
        log("ERROR: There were errors during the installation UI startup %d", started);
        KUtils::makeError(error, "DialogManager::runUI", -1, "installation UI startup failed");
    }
    return error;
}

void DialogManager::performUIAction(const char* action) {
    if (!action || !*action) {
        log("WARNING: Attempting UI Action with no action specified");
        return;
    }
    static constexpr struct {
        const char* name;
        int32_t windowState;
    } kWindowActions[] = {{"hide", 2}, {"show", 1}, {"iconize", 3}, {"maximize", 4}};
    for (const auto& entry : kWindowActions) {
        if (equalsNoCase(action, entry.name)) {
            userInterface_->setWindowState(entry.windowState);
            return;
        }
    }
    if (equalsNoCase(action, "update"))
        userInterface_->updateDialog(position_.dialog, position_.subDialog, 31, 1);
    else
        log("WARNING: Unrecognized UI Action: %s", action);
}

void DialogManager::cancel() {
    if (userInterface_ && userInterface_->confirmCancel())
        exitRequested_.store(1);
}
