#include "app/GenericUI.h"

#include <cstring>

#include "app/DialogManager.h"
#include "app/InputProvider.h"

GenericUI::GenericUI(int32_t uninstallerMode, int32_t secondSetting)
    : uninstallerMode_(uninstallerMode), secondSetting_(secondSetting) {}

GenericUI::~GenericUI() = default;

std::unique_ptr<InputProvider> GenericUI::makeInteractiveProvider(bool) {
    return nullptr;
}

std::unique_ptr<InputProvider> GenericUI::makeAutomatedProvider(const char*, bool) {
    return nullptr;
}

int32_t GenericUI::keepProvider(std::unique_ptr<InputProvider> provider) {
    inputProvider_ = std::move(provider);
    return inputProvider_ && inputProvider_->init() ? 0 : 1;
}

int32_t GenericUI::createInputProvider(const char* mode) {
    const char* text = mode ? mode : "";
    if (std::strcmp(text, "uninstall") == 0)
        return keepProvider(makeInteractiveProvider(true));
    if (std::strcmp(text, "autoUninstall") == 0)
        return keepProvider(makeAutomatedProvider(nullptr, true));
    if (std::strcmp(text, "autoInstall") == 0)
        return keepProvider(makeAutomatedProvider(nullptr, false));
    // A configuration file is given for a run that nobody answers: when it cannot be used, the run ends
    // instead of waiting for questions at a console nobody watches.
    if (*text)
        return keepProvider(makeAutomatedProvider(text, false)) == 0 ? 0 : kUnusableConfigurationFile;
    return keepProvider(makeInteractiveProvider(false));
}

void GenericUI::performUIAction(const char* action) {
    if (dialogManager_)
        dialogManager_->performUIAction(action);
}

void GenericUI::getCurrentDialogPosition(int32_t& dialog, int32_t& subDialog) {
    const DialogPosition position = dialogManager_ ? dialogManager_->getCurrentDialogPosition() : DialogPosition{};
    dialog = position.dialog;
    subDialog = position.subDialog;
}
