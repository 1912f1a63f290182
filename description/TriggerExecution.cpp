/*
 * Runs the triggers of a dialog description: each one changes a variable, starts actions, drives
 * the interface, or reads something from the system. executeTriggers filters a list by event mask
 * and condition and passes the survivors to executeTrigger, which picks the helper by type. The
 * helpers reach variables, log and system only through TriggerServices. Failures are logged or
 * ignored, never returned, so one failing trigger does not keep the next from running.
 */
#include "description/TriggerExecution.h"

#include <cstring>
#include <new>

#include "core/PString.h"
#include "core/SystemUtilsFiles.h"
#include "core/SystemUtilsPaths.h"
#include "core/TextFunctions.h"
#include "description/DescriptionAttributes.h"
#include "description/DialogFlowControl.h"
#include "description/VariableManager.h"

namespace {

constexpr size_t kValueBufferSize = 1560;
constexpr size_t kDebugBufferSize = 2048;
constexpr size_t kRegistryBufferSize = 8192;

// A negative result from resetVariable is taken to mean that the variable does not exist; the
// caller chooses the reset mode.
void resetOrWarn(TriggerServices& services, const char* variable, int32_t mode) {
    if (services.triggerVariables().resetVariable(variable, mode) < 0)
        logLine(services.triggerLog(), "WARNING: Trying to reset non-existent variable: %s", variable);
}

void changeVariable(TriggerServices& services, const TriggerRecord& trigger) {
    // Starts out empty, so the variable is set to an empty text if the expansion writes nothing;
    // its result is not checked.
    char expanded[kValueBufferSize] = "";
    VariableManager& variables = services.triggerVariables();
    variables.expandExpression(trigger.value, expanded, sizeof expanded, false);
    variables.setValue(trigger.variable, expanded);
}

void recalculateVariables(TriggerServices& services, const TriggerRecord& trigger) {
    VariableManager& variables = services.triggerVariables();
    VariableRecord record;
    const int32_t found = variables.findVariable(trigger.variable, nullptr, 0, &record);
    // The record is used only after one of these two results. Any other result, such as that of an
    // unknown name, makes recalculate get null instead.
    const bool hasRecord = found == kVariableFoundStored || found == kVariableFoundEmbedded;
    // The pointer refers to a local record that ends with this function.
    variables.recalculate(hasRecord ? &record : nullptr);
}

// Reads the variable, replaces trigger.value by trigger.text in it and stores the result under the
// same name. Value "\" and text "/" turn "a\b" into "a/b".
void replaceInVariable(TriggerServices& services, const TriggerRecord& trigger) {
    VariableManager& variables = services.triggerVariables();
    PConsole* log = services.triggerLog();
    char current[kValueBufferSize] = "";
    const int32_t found = variables.getValue(trigger.variable, current, sizeof current);
    // Only a variable held by the store can be written back; a value that came from anywhere else
    // is refused.
    const bool stored = found == kVariableFoundStored || found == kVariableFoundEmbedded;
    // An empty search text is left to the next check, so that just one message is logged, the one
    // about the empty text.
    if (!stored && trigger.value[0] != '\0') {
        logLine(log, "WARNING: Unknown or predefined variable used for StringReplace trigger: %s", trigger.variable);
        return;
    }
    if (trigger.value[0] == '\0') {
        logLine(log, "ERROR: Empty source string is invalid for StringReplace triggers! (Variable %s)",
                trigger.variable);
        return;
    }
    PStringPairArray pairs(1);
    // The pair must exist before its two handles are filled; if it cannot be made, the variable
    // stays unchanged.
    if (!pairs.setCount(1))
        return;
    PString::fromText(pairs[0].first, trigger.value);
    PString::copyHandle(pairs[0].second, trigger.text);
    PString* replaced = nullptr;
    KUtils::replaceStrings(replaced, current, pairs);
    variables.setValue(trigger.variable, PString::text(replaced) ? PString::text(replaced) : "");
    PString::release(replaced);
}

// On success the variable receives the expanded and normalised path, not the expression as
// written. If the file is missing, the variable is reset, so a path from an earlier check does not
// remain.
void checkFile(TriggerServices& services, const TriggerRecord& trigger) {
    char path[kValueBufferSize] = "";
    VariableManager& variables = services.triggerVariables();
    variables.expandExpression(trigger.value, path, sizeof path, false);
    // Works in place on the buffer and comes before the test, so that the path tested is the path
    // stored.
    KUtils::normalizePath(path);
    if (KUtils::fileExists(path))
        variables.setValue(trigger.variable, path);
    else
        resetOrWarn(services, trigger.variable, VariableManager::kResetToDefault);
}

// The package tables serve a running installation step, which must not lose them halfway.
void freeMemory(TriggerServices& services) {
    if (services.isStepRunning()) {
        logLine(services.triggerLog(), "WARNING: FreeMemory trigger skipped: an installation step is running");
        return;
    }
    services.freePackageTables();
}

void logDebugExpression(TriggerServices& services, const TriggerRecord& trigger, InstallerUI* ui) {
    PConsole* log = services.triggerLog();
    // Without a log the expression is not even expanded, as its value would go nowhere.
    if (!log)
        return;
    char expanded[kDebugBufferSize] = "";
    const int32_t size = services.triggerVariables().expandExpression(trigger.value, expanded, sizeof expanded, false);
    // Both stay -1 when there is no interface or it offers no dialog flow, and the message then
    // shows (-1, -1).
    int32_t dialog = -1;
    int32_t subDialog = -1;
    if (ui)
        services.currentDialogPosition(ui, dialog, subDialog);
    if (size >= 1)
        logLine(log, "DEBUG: Dlg (%d, %d) trigger expanded value: %s", dialog, subDialog, expanded);
    else
        logLine(log, "WARNING: Empty debug trigger in dialog (%d, %d)", dialog, subDialog);
}

void updateDiskSpace(TriggerServices& services, const TriggerRecord& trigger) {
    PString* expanded = nullptr;
    services.triggerVariables().expand(trigger.value, expanded, false);
    KUtils::ErrorRecord* error = nullptr;
    services.updateDiskSpace(error, trigger.variable, PString::text(expanded) ? PString::text(expanded) : "");
    // Released before the error is looked at, so that both ways out have freed it.
    PString::release(expanded);
    if (!error)
        return;
    PString* text = KUtils::getErrorText(error);
    logLine(services.triggerLog(), "WARNING: %s", PString::text(text));
    PString::release(text);
    KUtils::releaseError(error);
}

// Here trigger.text is the key path, trigger.value the name of the registry value and
// trigger.variable the receiver. The receiver is set only after a successful read; every failure
// leaves it as it was.
void readRegistry(TriggerServices& services, const TriggerRecord& trigger) {
    PConsole* log = services.triggerLog();
    const char* path = PString::text(trigger.text);
    // All three are required, so an empty value name is rejected as well.
    if (!path || !*path || trigger.value[0] == '\0' || trigger.variable[0] == '\0') {
        logLine(log, "WARNING: Missing attributes or data for trigger 'ReadRegistry'");
        return;
    }
    PString* expanded = nullptr;
    // A result below 1 counts as failure; the handle is released here too, since it may already
    // hold something.
    if (services.triggerVariables().expand(path, expanded, true) < 1) {
        PString::release(expanded);
        logLine(log, "ERROR: Evaluating registry key path in trigger");
        return;
    }
    PStringPair parts;
    // Splits at the first separator of either kind: "HKLM/Software/Demo" gives place "HKLM" and
    // key "Software/Demo".
    KUtils::splitAtFirstOf(parts, PString::text(expanded), "/\\");
    PString::release(expanded);
    const char* place = PString::text(parts.first);
    const char* key = PString::text(parts.second);
    // A path without a separator, or one that begins or ends with its only separator, lacks one of
    // the two parts and stops here.
    if (!place || !*place || !key || !*key) {
        logLine(log, "ERROR: Failed to get the registry place and path for the key in trigger");
        return;
    }
    // Taken from the heap, so it needs the delete at the end; if the allocation fails, the trigger
    // is dropped without a message.
    char* text = new (std::nothrow) char[kRegistryBufferSize];
    if (!text)
        return;
    text[0] = '\0';
    // Zero is success here, unlike the results of expand and getValue.
    if (services.readRegistryText(place, key, trigger.value, text, kRegistryBufferSize) != 0)
        logLine(log, "ERROR: Failed to get registry contents of value %s in key: [%s\\%s]", trigger.value, place, key);
    else
        services.triggerVariables().setValue(trigger.variable, text);
    delete[] text;
}

} // namespace

void TriggerServices::performUIAction(InstallerUI* ui, const char* action) {
    // An interface for which dialogFlowOf gives null has no dialogs to steer, so the action is
    // dropped silently.
    if (DialogFlowControl* flow = dialogFlowOf(ui))
        flow->performUIAction(action);
}

// Returns false and leaves both numbers untouched when there is no dialog flow, so callers must
// set them beforehand.
bool TriggerServices::currentDialogPosition(InstallerUI* ui, int32_t& dialog, int32_t& subDialog) {
    DialogFlowControl* flow = dialogFlowOf(ui);
    if (!flow)
        return false;
    flow->getCurrentDialogPosition(dialog, subDialog);
    return true;
}

// Checks neither event mask nor condition: whoever calls it directly runs the trigger
// unconditionally.
void executeTrigger(TriggerServices& services, const TriggerRecord& trigger, InstallerUI* ui) {
    switch (trigger.type) {
    case kTriggerVarChange:
        changeVariable(services, trigger);
        break;
    case kTriggerRunActions:
        // Gets ui even when it is null, unlike the interface action below, which is skipped then.
        services.runTagActions(trigger.value, ui);
        break;
    case kTriggerVarReset:
        // Uses a different reset mode from the one a failed file check uses.
        resetOrWarn(services, trigger.variable, VariableManager::kResetFromFormula);
        break;
    case kTriggerVarRecalculation:
        recalculateVariables(services, trigger);
        break;
    case kTriggerStringReplace:
        replaceInVariable(services, trigger);
        break;
    case kTriggerFileCheck:
        checkFile(services, trigger);
        break;
    case kTriggerUI:
        if (ui)
            services.performUIAction(ui, trigger.value);
        break;
    case kTriggerFreeMemory:
        freeMemory(services);
        break;
    case kTriggerDebugExpression:
        logDebugExpression(services, trigger, ui);
        break;
    case kTriggerDiskSpace:
        updateDiskSpace(services, trigger);
        break;
    case kTriggerReadRegistry:
        readRegistry(services, trigger);
        break;
    default:
        logLine(services.triggerLog(), "WARNING: Unrecognized trigger type (%d)", static_cast<int>(trigger.type));
        break;
    }
}

// Runs the matching triggers in list order. Each condition is evaluated just before its trigger
// would run, so a variable changed by one trigger already counts in the conditions of those after
// it.
void executeTriggers(TriggerServices& services, uint32_t mask, const GrowableArray<TriggerRecord>& triggers,
                     InstallerUI* ui) {
    for (const TriggerRecord& trigger : triggers) {
        // One shared bit is enough: evaluateOn 6 runs for mask 2 (6 & 2 = 2) but not for mask 1 (6
        // & 1 = 0). A trigger with evaluateOn 0 never runs from here.
        if ((trigger.evaluateOn & mask) == 0)
            continue;
        // Tested after the mask, so conditions of triggers meant for other events are not
        // evaluated. Only 0 holds a trigger back; any other result lets it run.
        if (services.triggerVariables().evaluateCondition(trigger.condition) == 0)
            continue;
        executeTrigger(services, trigger, ui);
    }
}
