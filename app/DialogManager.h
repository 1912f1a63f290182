// DialogManager: the controller of one run's wizard. It initialises the installer from its package (the
// file manager, the embedded installations, the model and its variables), starts the user interface and
// keeps the current dialog position; the console control handler reaches it to cancel. This is its
// synchronous path, which the interfaces that run their procedures inline use: initAndRunUI initialises
// and then starts the interface on the calling thread.
//
//   DialogManager dialogs(installer, ui, &log);
//   if (dialogs.initAndRunUI(error)) ...   // "installation UI startup failed" when startUI did not start
#pragma once

#include <atomic>
#include <cstdint>

#include "core/ErrorChain.h"

class GenericUI;
class Installer;
class PConsole;
class VariableManager;

struct DialogPosition {
    int32_t dialog = -1;
    int32_t subDialog = -1;  // -1: the dialog itself
};

class DialogManager {
public:
    // The three objects are not owned; `log` may be null (nothing is logged then).
    DialogManager(Installer* installer, GenericUI* ui, PConsole* log);
    DialogManager(const DialogManager&) = delete;
    DialogManager& operator=(const DialogManager&) = delete;

    // Initialises the installer, then starts the interface (runUI). Returns `error`.
    KUtils::ErrorRecord* initAndRunUI(KUtils::ErrorRecord*& error);
    // Initialises the installer, then installs without dialogs (unpack mode). Returns `error`.
    KUtils::ErrorRecord* initAndUnpack(KUtils::ErrorRecord*& error);
    // The package's file manager and embedded installations (unless the installer was initialised from an
    // action log), then the model. Returns `error`.
    KUtils::ErrorRecord* initInstaller(KUtils::ErrorRecord*& error);
    // Starts and finishes the interface; code -1 when startUI reports errors. Returns `error`.
    KUtils::ErrorRecord* runUI(KUtils::ErrorRecord*& error);
    // An interface action a trigger asks for, by name (case ignored): "hide", "show", "iconize",
    // "maximize" (window states 2, 1, 3, 4), "update" (the current page reloaded whole). Others are logged.
    void performUIAction(const char* action);
    // Asks the interface to confirm a cancel; exit is requested when it does. Safe from the console
    // control handler's thread.
    void cancel();

    bool isExitRequested() const { return exitRequested_.load() != 0; }
    int32_t hasErrors() const { return errorCode_; }
    bool isAborted() const { return aborted_ != 0; }
    DialogPosition getCurrentDialogPosition() const { return position_; }

private:
    [[gnu::format(printf, 2, 3)]] void log(const char* format, ...) const;

    std::atomic<int32_t> exitRequested_{0};
    int32_t errorCode_ = 0;
    int32_t aborted_ = 0;
    GenericUI* userInterface_;
    Installer* installer_;
    PConsole* log_;
    VariableManager* variables_;
    DialogPosition position_;
};
