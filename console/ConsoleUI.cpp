#include "console/ConsoleUI.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/DialogManager.h"
#include "app/InputProvider.h"
#include "console/AutomatedInput.h"
#include "console/UserInput.h"
#include "description/Installer.h"
#include "platform/Environment.h"

namespace {

constexpr int32_t kQuestionOkCancel = 0;
constexpr int32_t kQuestionMessage = 1;
constexpr int32_t kQuestionYesNo = 2;

// TARVO_INSTALLER_COLOR_OUTPUT read as "%i": unset or no number means colour on.
bool readColourSetting() {
    const std::optional<std::string> value = Platform::getEnvironmentVariable(ConsoleUI::kColourVariable);
    int setting = 1;
    if (!value || std::sscanf(value->c_str(), "%i", &setting) != 1)
        return true;
    return setting != 0;
}

const char* titleColour(int32_t kind) {
    switch (kind) {
    case 0:
        return "\033[0;32m";
    case 1:
        return "\033[0;33m";
    case 2:
        return "\033[0;31m";
    default:
        return "\033[0m";
    }
}

} // namespace

ConsoleUI::ConsoleUI(int32_t uninstallerMode, int32_t ignoreErrors, int32_t quiet, ConsoleStreams& console)
    : WindowlessUI(uninstallerMode, ignoreErrors), console_(console), quiet_(quiet), colour_(readColourSetting()) {}

ConsoleUI::~ConsoleUI() = default;

InstallExchangeInfo* ConsoleUI::model() const {
    return model_ ? model_ : static_cast<InstallExchangeInfo*>(installer);
}

bool ConsoleUI::exitRequested() {
    return getDialogManager() && getDialogManager()->isExitRequested();
}

std::unique_ptr<InputProvider> ConsoleUI::makeInteractiveProvider(bool uninstall) {
    return std::make_unique<ConsoleInterface::User>(uninstall, console_);
}

std::unique_ptr<InputProvider> ConsoleUI::makeAutomatedProvider(const char* configFile, bool uninstall) {
    return std::make_unique<ConsoleInterface::Automated>(configFile, uninstall, console_);
}

int32_t ConsoleUI::run(UIProcedure procedure, void* context, DialogManager* manager) {
    if (manager)
        setDialogManager(manager);
    const int32_t result = procedure ? procedure(context) : 0;
    return hasResult() ? this->result() : result;
}

int32_t ConsoleUI::finishUI() {
    endProgressDisplay();
    // A run that was cancelled did not succeed either: it is not reported as successful.
    DialogManager* dialogs = getDialogManager();
    const bool failed = dialogs && (dialogs->hasErrors() != 0 || dialogs->isExitRequested());
    if (InputProvider* provider = inputProvider())
        provider->finish(failed);
    // The cause goes beside the failure line, also in a quiet run, whose running text is not shown.
    const std::string cause = dialogs ? dialogs->failureCause() : std::string();
    if (failed && !cause.empty())
        showMessage(cause.c_str(), nullptr, 2, 0);
    return 0;
}

bool ConsoleUI::isUnattended() {
    const InputProvider* provider = inputProvider();
    return provider && provider->isUnattended();
}

int32_t ConsoleUI::confirmCancel() {
    InputProvider* provider = inputProvider();
    InstallExchangeInfo* info = model();
    if (!provider || !info)
        return 0;
    const InstallerState state = info->currentState();
    int32_t skip = 0;
    PString* text = nullptr;
    info->getAbortMessage(text, stateValue(state), skip);
    if (skip == 0) {
        // The description's text asks; an unattended run would not wait for the answer.
        if (PString::text(text) && *PString::text(text) && !provider->isUnattended())
            console_.print("%s\n", PString::text(text));
        else if (state == InstallerState::StepRunning)
            console_.write("\n[CTRL-C] The installation is running and can not be aborted!\n");
        else if (state == InstallerState::Busy)
            console_.write("\n[CTRL-C] The installer is busy and cannot be interrupted\n");
        else
            console_.write("\n[CTRL-C] Aborting installation...\n");
    }
    PString::release(text);
    if (refusesCancel(state))
        return 0;
    provider->cancel();
    return 1;
}

int32_t ConsoleUI::setProgress(uint32_t percent) {
    progress_ = static_cast<int32_t>(percent);
    return 0;
}

int32_t ConsoleUI::setStatusText(const char* text) {
    if (quiet_ || !text)
        return 0;
    std::snprintf(statusText_, sizeof statusText_, "%s", text);
    const size_t length = std::strlen(statusText_);
    if (length > 0 && statusText_[length - 1] == '\n')
        statusText_[length - 1] = '\0';
    if (!progressLine_)
        console_.print("%s\n", statusText_);
    return 0;
}

int32_t ConsoleUI::appendRunningText(const char* text, bool) {
    if (!quiet_ && text)
        console_.print("%s\n", text);
    return 0;
}

int32_t ConsoleUI::beginProgressDisplay() {
    progressLine_ = 1;
    return 0;
}

int32_t ConsoleUI::endProgressDisplay() {
    // Without a progress display there is no line to clear: nothing is printed.
    if (quiet_ || !progressLine_)
        return 0;
    progressLine_ = 0;
    console_.write("\r" + std::string(78, ' ') + "\r");
    console_.write("\n");
    return 0;
}

int32_t ConsoleUI::askQuestion(const char* text, int32_t kind) {
    if (!text || !*text)
        return 0;
    if (quiet_)
        return 1;
    InputProvider* provider = inputProvider();
    if (!provider)
        return 1;
    console_.write("\n");
    switch (kind) {
    case kQuestionOkCancel:
        return provider->askChoice(text, 0, "OK", "Cancel", 1, 1) != 1 ? 1 : 0;
    case kQuestionYesNo:
        return provider->askChoice(text, 0, "yes", "no", 0, 0) != 1 ? 1 : 0;
    case kQuestionMessage:
        provider->showInformation(text);
        return 0;
    default:
        return 1;
    }
}

void ConsoleUI::showMessage(const char* message, const char* title, int32_t kind, uint32_t flags) {
    if (!message || !*message)
        return;
    const char* heading = title && *title ? title : nullptr;
    if (!heading && !(flags & kMessageUntitled) && kind >= 0 && kind <= 2)
        heading = kDefaultTitles[kind];
    std::string text;
    text.reserve(512);
    if (heading)
        text.append(titleColour(kind)).append("[").append(heading).append("]").append("\033[0m").append("\n");
    text.append(message).append("\n");
    console_.writeColoured(colour_, text.c_str());
}
