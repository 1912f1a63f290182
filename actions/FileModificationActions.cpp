#include "actions/FileModificationActions.h"

#include <string>
#include <vector>

#include "actions/ActionLog.h"
#include "actions/BackupFileSteps.h"
#include "actions/BackupRestore.h"
#include "actions/EnvironmentActionsLists.h"
#include "actions/FileModification.h"
#include "actions/windows/Wini.h"
#include "core/InstallerFileUtils.h"
#include "core/SystemUtilsPaths.h"
#include "description/DescriptionAttributes.h"
#include "description/InstallerUI.h"

namespace {

constexpr const char* kSource = "Wini::applyFileModifications";
constexpr const char* kAddAfter = "ADDAFTER";
constexpr size_t kRunningTextLength = 1023;

bool holds(const VariableManager& variables, const char* condition) {
    return !condition || variables.evaluateCondition(condition) != 0;
}

void report(Installer& installer, InstallerUI* ui, const char* prefix, const char* target, bool failed,
            bool refresh) {
    showActionLine(installer, ui, (std::string(prefix) + target).substr(0, kRunningTextLength).c_str(), failed,
                   refresh);
}

// Reads the source's pairs and the target's lines, changes them and writes the target back when its text
// changed. The result codes of the line engine.
int32_t rewriteTarget(const char* target, const char* source, bool undo) {
    std::string sourceText;
    ModificationList pairs;
    if (!InstallerFileUtils::readFileContent(source, sourceText) || !readModificationSource(pairs, sourceText))
        return kModificationFailed;
    std::string original;
    if (!InstallerFileUtils::readFileContent(target, original))
        return kModificationFailed;
    LineList lines = readLines(original);
    const int32_t result = undo ? undoAddAfter(lines, pairs) : applyAddAfter(lines, pairs);
    const std::string changed = writeLines(lines);
    if (changed != original && InstallerFileUtils::replaceFileContent(target, changed.data(), changed.size()) != 0)
        return kModificationFailed;
    return result;
}

void writeModifyRecord(KUtils::ErrorRecord*& error, Wini& installer, PConsole& actionLog, const char* record,
                       InstallerUI* ui) {
    KUtils::ErrorRecord* unwritten = nullptr;
    if (!writeRecordText(unwritten, actionLog, ActionLog::kModifyFile, record))
        return;
    KUtils::releaseError(unwritten);
    logLine(installer.getLogSink(), "ERROR: Recording MODIFYFILE: %s", record);
    KUtils::pushError(error, kSource, -1, "Recording MODIFYFILE: %s", record);
    // Unrecorded, the uninstallation would never take the added lines out again.
    if (*record)
        installer.undoFileModification(record, ui);
}

void applyFile(KUtils::ErrorRecord*& error, Wini& installer, int32_t child, PConsole& actionLog, InstallerUI* ui) {
    const PXML& document = installer.description();
    const VariableManager& variables = *installer.getVariableManager();
    const PXMLTag& tag = document.tags[child];
    const char* path = findAttribute(document, child, "Path");
    const char* command = findAttribute(document, child, "Command");
    if (!equalsNoCase(tag.name, "File") || !path || !command || !tag.text || !*tag.text ||
        !equalsNoCase(command, "AddAfter"))
        return;
    char target[Installer::kPathSize] = {};
    char source[Installer::kPathSize] = {};
    const bool expanded = variables.expandWhole(path, target, sizeof target) &&
                          variables.expandWhole(tag.text, source, sizeof source);
    KUtils::removeDuplicateSeparators(target);
    KUtils::removeDuplicateSeparators(source);
    PString* record = nullptr;
    if (!expanded || !installer.modifyFile(target, source, &record, ui)) {
        logLine(installer.getLogSink(), "ERROR: Modifying files: \"%s\"", target);
        KUtils::pushError(error, kSource, -1, "Modifying files: \"%s\"", target);
    }
    writeModifyRecord(error, installer, actionLog, PString::text(record) ? PString::text(record) : "", ui);
    PString::release(record);
    if (ui)
        ui->appendRunningText(nullptr, true);
}

} // namespace

KUtils::ErrorRecord* applyFileModifications(KUtils::ErrorRecord*& error, Wini& installer, PConsole& actionLog,
                                            InstallerUI* ui) {
    const PXML& document = installer.description();
    for (int32_t element = document.findNextTagByName("ModifyFiles", -1); element >= 0;
         element = document.findNextTagByName("ModifyFiles", element)) {
        if (!holds(*installer.getVariableManager(), findAttribute(document, element, "Condition")))
            continue;
        PIntArray children;
        if (document.getChildTags(element, children) != 0)
            continue;
        for (const int32_t child : children)
            applyFile(error, installer, child, actionLog, ui);
    }
    return error;
}

int32_t Wini::applyFileModifications(PConsole& actionLog, InstallerUI* ui) {
    KUtils::ErrorRecord* error = nullptr;
    const bool failed = ::applyFileModifications(error, *this, actionLog, ui) != nullptr;
    KUtils::releaseError(error); // each failure was logged as it happened
    return failed ? 1 : 0;
}

bool Wini::modifyFile(const char* target, const char* source, PString** recordOut, InstallerUI* ui) {
    if (recordOut)
        PString::release(*recordOut);
    if (!target || !source)
        return false;
    const std::vector<std::string> fields{kAddAfter, target, source};
    // A record that the log could not carry would leave the change without its undo.
    const int32_t result = recordOut && !fitsActionLog(ActionLog::kModifyFile, fields)
                               ? kModificationFailed
                               : rewriteTarget(target, source, false);
    if (result != kModificationFailed && recordOut)
        PString::fromText(*recordOut, joinRecordFields(fields).c_str());
    const char* prefix = result == kModificationDone       ? "Modifying "
                         : result == kModificationNotFound ? "Missing modification source "
                                                           : "ERROR modifying ";
    report(*this, ui, prefix, target, result == kModificationFailed, false);
    return result != kModificationFailed;
}

bool Wini::undoFileModification(const char* fieldText, InstallerUI* ui) {
    const std::vector<std::string> fields = splitRecordFields(fieldText);
    const std::string target = fields.size() > 1 ? fields[1] : std::string();
    int32_t result = kModificationNotFound;
    // An action log names files of the machine only: a target on Z: (the host) is never rewritten.
    if (!target.empty() && !isMachinePath(target.c_str()))
        result = kModificationFailed;
    else if (fields.size() == 3 && equalsNoCase(fields[0].c_str(), kAddAfter))
        result = rewriteTarget(target.c_str(), fields[2].c_str(), true);
    const char* prefix = result == kModificationDone       ? "Undoing modifications to "
                         : result == kModificationNotFound ? "Missing modification source in "
                                                           : "ERROR undoing modifications to ";
    report(*this, ui, prefix, target.c_str(), result == kModificationFailed, true);
    return result != kModificationFailed;
}
