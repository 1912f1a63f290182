/*
 * Carries out the description's environment changes so that each recorded one can be undone,
 * either by a later uninstallation or after an interrupted run. For each child element the old
 * value goes to the run journal first, then the variable is changed, then the record returned by
 * that change is written to the action log. This order must hold, since the journal covers the gap
 * between change and record. Failures are collected in one error chain and do not stop the
 * remaining children.
 */
#include "actions/EnvironmentActions.h"

#include <string>
#include <vector>

#include "actions/ActionLog.h"
#include "actions/EnvironmentActionsLists.h"
#include "actions/EnvironmentActionsStore.h"
#include "actions/RunJournal.h"
#include "actions/windows/Wini.h"
#include "core/SystemUtilsPaths.h"
#include "description/DescriptionAttributes.h"
#include "description/FileSets.h"
#include "description/InstallerUI.h"

namespace {

constexpr const char* kSource = "Wini::applyEnvironment";
// Bits for the options of setEnvironmentVariable; a variable that is both a path and expandable
// gets 3.
constexpr uint32_t kPathOption = 1;
constexpr uint32_t kExpandableOption = 2;
// Bits tested in the result of parseFileLogMode; each is acted on independently of the other.
constexpr uint8_t kLogUninstall = 1;
constexpr uint8_t kLogCleanup = 2;

// Returns the position in kModes plus one, so Replace is 1 and Remove is 4, and 0 stands for any
// other element name. The order of the table matters, because applyChild compares with 4 to
// recognise Remove. Case must match.
int32_t modeOf(const char* element) {
    static constexpr const char* kModes[] = {"Replace", "Append", "Insert", "Remove"};
    for (int32_t index = 0; index < 4; ++index) {
        if (std::string(element) == kModes[index])
            return index + 1;
    }
    return 0;
}

// A condition attribute: absent holds; a faulty one counts as true.
bool holds(const VariableManager& variables, const char* condition) {
    return !condition || variables.evaluateCondition(condition) != 0;
}

// Shared by all children of a run, so one successful change is enough to set it.
struct Outcome {
    bool changed = false;
};

// A run that stops between changing a variable and recording it would leave the change unrecorded: the
// run's journal keeps what the variable held first.
void announceVariable(Wini& installer, const char* name, bool recorded) {
    RunJournal* journal = installer.runJournal();
    if (!recorded || !journal || !journal->isKind(RunJournal::kInstallation))
        return;
    const EnvironmentStore::Variable current = EnvironmentStore::read(installer.isMachineWide(), name);
    if (current.text.find_first_of("\r\n") != std::string::npos)
        return;
    // The "1" or "0" tells a variable that did not exist from one that existed with an empty text.
    journal->note(RunJournal::kVariable,
                  {name, current.exists ? "1" : "0", std::to_string(current.type), current.text});
}

// Applies one child element. A failure is logged and added to error, and the method returns
// normally so that the caller can go on with the next child.
void applyChild(KUtils::ErrorRecord*& error, Wini& installer, int32_t child, PConsole& actionLog, InstallerUI* ui,
                Outcome& outcome) {
    const PXML& document = installer.description();
    const VariableManager& variables = *installer.getVariableManager();
    const PXMLTag& tag = document.tags[child];
    const char* name = findAttribute(document, child, "VarName");
    const int32_t mode = modeOf(tag.name);
    // Such a child is skipped silently and is no error. The text is required for Remove as well.
    if (!name || !tag.text || !*tag.text || mode == 0 || !holds(variables, findAttribute(document, child, "Condition")))
        return;
    char value[Installer::kPathSize] = {};
    variables.expandExpression(tag.text, value, sizeof value, false);
    uint32_t options = 0;
    const char* isPath = findAttribute(document, child, "IsPath");
    // Only a result of exactly 1 switches an option on, whereas holds accepts every nonzero
    // result.
    if (isPath && variables.evaluateCondition(isPath) == 1) {
        KUtils::removeDuplicateSeparators(value);
        options |= kPathOption;
    }
    const char* expandable = findAttribute(document, child, "Expandable");
    if (expandable && variables.evaluateCondition(expandable) == 1)
        options |= kExpandableOption;
    const uint8_t logMode = parseFileLogMode(findAttribute(document, child, "Log"));

    // Only a change that is recorded needs a record, and only then must the log be able to carry it.
    const bool recorded = (logMode & kLogUninstall) && mode != 4;
    // Has to run before the change, because it reads the value the variable holds now.
    announceVariable(installer, name, recorded);
    PString* record = nullptr;
    if (!installer.setEnvironmentVariable(name, value, mode, recorded ? &record : nullptr, ui, options)) {
        PString::release(record);
        logLine(installer.getLogSink(), "ERROR: Updating ENV: %s=\"%s\"", name, value);
        KUtils::pushError(error, kSource, -1, "Updating ENV: %s=\"%s\"", name, value);
        return;
    }
    // A successful change may come back without a record text; then nothing is logged, but it
    // still counts as a change.
    if (recorded && PString::text(record)) {
        const std::vector<std::string> fields = splitRecordFields(PString::text(record));
        std::vector<const char*> texts;
        for (const std::string& field : fields)
            texts.push_back(field.c_str());
        KUtils::ErrorRecord* unwritten = nullptr;
        if (ActionLog::writeRecord(unwritten, actionLog, ActionLog::kEnvironment, texts.data(), texts.size())) {
            // A change the uninstallation would never learn of is taken back at once.
            logLine(installer.getLogSink(), "ERROR: Recording ENV: %s", name);
            KUtils::releaseError(unwritten);
            KUtils::pushError(error, kSource, -1, "Recording ENV: %s", name);
            // The undo reads the record text, so the record is released only afterwards. Returning
            // here leaves out the cleanup entry and keeps outcome.changed untouched by this child.
            installer.undoEnvironmentVariable(PString::text(record), ui);
            PString::release(record);
            return;
        }
    }
    PString::release(record);
    if (logMode & kLogCleanup)
        installer.cleanupEntries().addEnvironmentVariable(name);
    outcome.changed = true;
}

} // namespace

KUtils::ErrorRecord* applyEnvironment(KUtils::ErrorRecord*& error, Wini& installer, PConsole& actionLog,
                                      InstallerUI* ui) {
    const PXML& document = installer.description();
    Outcome outcome;
    for (int32_t element = document.findNextTagByName("Environment", -1); element >= 0;
         element = document.findNextTagByName("Environment", element)) {
        if (!holds(*installer.getVariableManager(), findAttribute(document, element, "Condition")))
            continue;
        PIntArray children;
        // Zero means the children were read; otherwise the element is passed over.
        if (document.getChildTags(element, children) == 0) {
            for (const int32_t child : children)
                applyChild(error, installer, child, actionLog, ui, outcome);
        }
        if (ui)
            ui->appendRunningText(nullptr, true);
    }
    // One failure suppresses the broadcast even if other variables were changed, and so does an
    // error already in the chain on entry.
    if (!error && outcome.changed)
        installer.broadcastEnvironmentChange();
    return error;
}

int32_t Wini::applyEnvironment(PConsole& actionLog, InstallerUI* ui) {
    KUtils::ErrorRecord* error = nullptr;
    // The leading :: is needed, because inside the class the plain name would find this member and
    // not the free function.
    const bool failed = ::applyEnvironment(error, *this, actionLog, ui) != nullptr;
    KUtils::releaseError(error); // each failure was logged as it happened
    return failed ? 1 : 0;
}
