// HeadlessUI: the interface of a run that asks for an interface this installer does not have (the graphical
// wizard, until it is built in; console runs get ConsoleUI). It runs the
// start-up procedure on the calling thread, writes messages to the standard streams (information to
// standard output, warnings and errors to standard error) and cannot show a dialog: startUI says so and
// reports one error, so that a run which reaches the dialogs ends with the code of an interface that
// could not start.
#pragma once

#include "app/WindowlessUI.h"

class HeadlessUI : public WindowlessUI {
public:
    static constexpr const char* kNoInterfaceMessage =
        "This installer has no graphical wizard yet: run it in the console with -gui=0, or unattended with "
        "-auto or -configFile.";

    HeadlessUI(int32_t uninstallerMode, int32_t ignoreErrors) : WindowlessUI(uninstallerMode, ignoreErrors) {}

    int32_t startUI() override;
    int32_t finishUI() override { return 0; }
    int32_t showDialog(int32_t) override { return -1; }
    int32_t showSubDialog(int32_t, int32_t) override { return -1; }
    // Nothing runs that a cancel could stop: a cancel is confirmed.
    int32_t confirmCancel() override { return 1; }
    const char* getClassName() override { return "HeadlessUI"; }
    // Asks nothing, so it needs no provider: always ready.
    int32_t createInputProvider(const char*) override { return 0; }
    int32_t run(UIProcedure procedure, void* context, DialogManager* manager) override;

    // The reporting half: status lines and running text go to standard output; questions are declined.
    int32_t setProgress(uint32_t) override { return 0; }
    int32_t setStatusText(const char* text) override;
    int32_t appendRunningText(const char* text, bool post) override;
    int32_t askQuestion(const char*, int32_t) override { return 0; }
    void showMessage(const char* message, const char* title, int32_t kind, uint32_t flags) override;
};
