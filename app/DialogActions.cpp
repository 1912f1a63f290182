// The words that a button's action text and a trigger's interface action may hold, given their effect on
// the run: cancel and exit, help, running an installation tag, opening an address, triggers, window states,
// the exit confirmation page, and variable assignments.
#include "app/DialogManager.h"

#include <cstdio>
#include <cstring>

#include "actions/RunProgramParams.h"
#include "app/GenericUI.h"
#include "core/TextFunctions.h"
#include "description/DescriptionAttributes.h"
#include "description/Installer.h"
#include "description/TriggerRecord.h"

namespace {

// The chain's text, or `fallback` for an empty chain.
void chainText(const KUtils::ErrorRecord* error, char* buffer, size_t size, const char* fallback) {
    if (!error || KUtils::formatErrorChain(error, buffer, size) == 0)
        std::snprintf(buffer, size, "%s", fallback);
}

} // namespace

void DialogManager::logExitPageError(KUtils::ErrorRecord* error, const char* format) const {
    if (error) {
        char text[4096];
        chainText(error, text, sizeof text, "<unknown>");
        if (log_)
            log_->print(format, text);
    }
    KUtils::releaseError(error);
}

void DialogManager::performButtonActions(const char* actions) {
    if (!actions)
        return;
    PStringArray items(16);
    KUtils::splitInto(actions, ';', items, 0);
    bool stop = false;
    for (int32_t i = 0; i < items.count && !stop; ++i) {
        if (const char* action = PString::text(items[i]))
            performButtonAction(action, stop);
    }
}

void DialogManager::performButtonAction(const char* action, bool& stop) {
    char text[4096];
    if (equalsNoCase(action, "Cancel")) {
        // The rest of the text is never performed, whether the person confirmed or not.
        stop = true;
        if (userInterface_->confirmCancel())
            requestCancelledExit();
    } else if (equalsNoCase(action, "Help")) {
        installer_->openHelpURL();
    } else if (startsWithNoCase(action, "Run:")) {
        const char* tag = action + 4;
        if (!*tag) {
            log("WARNING: Empty action tag in a button!");
        } else if (!checksumHolds()) {
            stop = true;
        } else if (const int32_t result = installer_->runFiles(userInterface_, tag); result != 0) {
            log("ERROR: Failed performing RunFiles(..) for %s (error: %d)", tag, result);
        }
    } else if (startsWithNoCase(action, "URL:")) {
        const char* address = action + 4;
        if (!*address) {
            log("WARNING: Empty URL in a button");
            return;
        }
        KUtils::ErrorRecord* error = nullptr;
        if (installer_->runProgram(error, address, nullptr, RunFlags::kShellOpen, nullptr, userInterface_, 0,
                                   nullptr, nullptr)) {
            chainText(error, text, sizeof text, "<unknown>");
            log("ERROR: Failed opening URL: %s (error: %s)", address, text);
        }
        KUtils::releaseError(error);
    } else if (equalsNoCase(action, "EvalTriggers")) {
        runDialogTriggers(kTriggerOnButton, position_);
    } else if (equalsNoCase(action, "Iconize")) {
        userInterface_->setWindowState(3);
    } else if (equalsNoCase(action, "ConfirmExit")) {
        KUtils::ErrorRecord* error = nullptr;
        logExitPageError(userInterface_->setExitConfirmationDialog(error),
                         "ERROR: Failed opening exit confirmation dialog: %s");
    } else if (equalsNoCase(action, "ReturnFromExit")) {
        KUtils::ErrorRecord* error = nullptr;
        logExitPageError(userInterface_->returnFromExitConfirmation(error),
                         "ERROR: Failed to return from exit confirmation dialog: %s");
    } else if (equalsNoCase(action, "ExitConfirmed")) {
        exitRequested_.store(1);
    } else if (equalsNoCase(action, "AbortMtlDownload")) {
        installer_->abortMtlDownload();
    } else if (variables_) {
        variables_->parseAssignment(action);
    }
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
