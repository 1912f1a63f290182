// Runs a dialog's triggers for a moment of the dialog flow. The triggers change variables themselves;
// what reaches further (running the actions of an installation tag, the package tables, the disk-space
// evaluator, the registry, interface actions) goes through TriggerServices, which the installer
// implements and tests fake; interface actions go by default to the dialog flow behind the interface
// (DialogFlowControl.h).
//
//   executeTriggers(services, kTriggerOnStart, dialog.triggers, ui);
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/ErrorChain.h"
#include "core/GrowableArray.h"
#include "description/TriggerRecord.h"

class InstallerUI;
class PConsole;
class VariableManager;

class TriggerServices {
public:
    virtual ~TriggerServices() = default;

    virtual VariableManager& triggerVariables() = 0;
    // Null: messages are dropped.
    virtual PConsole* triggerLog() = 0;
    // Runs the RunFiles actions of the installation tag of that name with the interface.
    virtual void runTagActions(const char* tag, InstallerUI* ui) = 0;
    // Asks the dialog flow behind the interface to perform a named interface action; by default
    // through dialogFlowOf(ui) (nothing without one).
    virtual void performUIAction(InstallerUI* ui, const char* action);
    // The dialog flow's current position; false (and nothing set) when the interface has none.
    virtual bool currentDialogPosition(InstallerUI* ui, int32_t& dialog, int32_t& subDialog);
    // True while a procedure step (an installation) runs and needs the package tables.
    virtual bool isStepRunning() = 0;
    // Closes the package reader's loaded tables and empties the file-set and file lists.
    virtual void freePackageTables() = 0;
    // Hands a changed tracked variable to the disk-space evaluator; returns errorOut.
    virtual KUtils::ErrorRecord* updateDiskSpace(KUtils::ErrorRecord*& errorOut, const char* variable,
                                                 const char* value) = 0;
    // Reads a registry value as text into `buffer`; 0 on success, else a failure code.
    virtual int32_t readRegistryText(const char* place, const char* key, const char* valueName, char* buffer,
                                     size_t size) = 0;
};

// Runs, in list order, every trigger whose moments share a bit with `mask` and whose condition does
// not plainly fail (a condition with errors runs). `ui` may be null: interface actions are then
// skipped. No failure stops the list; failures are logged.
void executeTriggers(TriggerServices& services, uint32_t mask, const GrowableArray<TriggerRecord>& triggers,
                     InstallerUI* ui);
// One trigger, without looking at its moments or condition.
void executeTrigger(TriggerServices& services, const TriggerRecord& trigger, InstallerUI* ui);
