#include "actions/IniActions.h"

#include <string>
#include <vector>

#include "actions/ActionLog.h"
#include "actions/RunJournal.h"
#include "actions/EnvironmentActionsLists.h"
#include "actions/windows/Wini.h"
#include "core/SystemUtilsPaths.h"
#include "description/DescriptionAttributes.h"
#include "description/InstallerUI.h"
#include "platform/Files.h"

namespace {

constexpr const char* kSource = "Wini::applyIniFiles";
constexpr size_t kNameSize = 512;
constexpr int32_t kRecordSize = 4096;

bool holds(const VariableManager& variables, const char* condition) {
    return !condition || variables.evaluateCondition(condition) != 0;
}

// False when the record could not be written: the entry is then taken back at once, since the
// uninstallation would never learn of it.
bool writeIniRecord(KUtils::ErrorRecord*& error, Wini& installer, PConsole& actionLog, const char* record,
                    InstallerUI* ui) {
    KUtils::ErrorRecord* unwritten = nullptr;
    if (!writeRecordText(unwritten, actionLog, ActionLog::kIni, record))
        return true;
    KUtils::releaseError(unwritten);
    logLine(installer.getLogSink(), "ERROR: Recording INI: %s", record);
    KUtils::pushError(error, kSource, -1, "Recording INI: %s", record);
    installer.undoIniValue(record, ui);
    return false;
}

// One Add child: false when it failed without IgnoreErrors, which ends the element.
bool applyAdd(KUtils::ErrorRecord*& error, Wini& installer, int32_t child, PConsole& actionLog, InstallerUI* ui) {
    const PXML& document = installer.description();
    const VariableManager& variables = *installer.getVariableManager();
    const PXMLTag& tag = document.tags[child];
    const char* fileName = findAttribute(document, child, "FileName");
    const char* section = findAttribute(document, child, "Section");
    const char* key = findAttribute(document, child, "Key");
    if (!fileName || !section || !key || !tag.text || !*tag.text || !holds(variables, findAttribute(document, child, "Condition")))
        return true;
    char value[Installer::kPathSize] = {};
    char file[Installer::kPathSize] = {};
    char sectionText[kNameSize] = {};
    char keyText[kNameSize] = {};
    char beforeKey[kNameSize] = {};
    const char* before = findAttribute(document, child, "BeforeKey");
    // A cut text names another file or entry: such an entry is not written.
    const bool expanded = variables.expandWhole(fileName, file, sizeof file) &&
                          variables.expandWhole(tag.text, value, sizeof value) &&
                          variables.expandWhole(section, sectionText, sizeof sectionText) &&
                          variables.expandWhole(key, keyText, sizeof keyText) &&
                          (!before || variables.expandWhole(before, beforeKey, sizeof beforeKey));
    KUtils::removeDuplicateSeparators(value);
    KUtils::removeDuplicateSeparators(file);
    const bool isPath = findAttribute(document, child, "IsPath") != nullptr;

    // A file that a run makes and stops before recording would stay: the run's journal names it first.
    RunJournal* journal = installer.runJournal();
    if (expanded && journal && journal->isKind(RunJournal::kInstallation) && !Platform::fileExists(file))
        journal->note(RunJournal::kNewFile, {file});
    char record[kRecordSize] = {};
    if (!expanded || !installer.setIniValue(file, sectionText, keyText, value, 1, record, sizeof record, ui,
                                            isPath, before ? beforeKey : nullptr)) {
        logLine(installer.getLogSink(), "ERROR: Updating INI: \"%s\"", file);
        if (!findAttribute(document, child, "IgnoreErrors")) {
            KUtils::pushError(error, kSource, -1, "Updating INI: \"%s\"", file);
            return false;
        }
        if (!expanded)
            return true;
    }
    return writeIniRecord(error, installer, actionLog, record, ui);
}

} // namespace

KUtils::ErrorRecord* applyIniFiles(KUtils::ErrorRecord*& error, Wini& installer, PConsole& actionLog,
                                   InstallerUI* ui) {
    const PXML& document = installer.description();
    for (int32_t element = document.findNextTagByName("IniFiles", -1); element >= 0;
         element = document.findNextTagByName("IniFiles", element)) {
        if (!holds(*installer.getVariableManager(), findAttribute(document, element, "Condition")))
            continue;
        PIntArray children;
        if (document.getChildTags(element, children) == 0) {
            for (const int32_t child : children) {
                if (equalsNoCase(document.tags[child].name, "Add") &&
                    !applyAdd(error, installer, child, actionLog, ui))
                    break;
            }
        }
        if (ui)
            ui->appendRunningText(nullptr, true);
    }
    return error;
}

int32_t Wini::applyIniFiles(PConsole& actionLog, InstallerUI* ui) {
    KUtils::ErrorRecord* error = nullptr;
    const bool failed = ::applyIniFiles(error, *this, actionLog, ui) != nullptr;
    KUtils::releaseError(error); // each failure was logged as it happened
    return failed ? 1 : 0;
}
