#include "actions/ShortcutActions.h"

#include "actions/RunJournal.h"
#include "platform/Files.h"
#include "actions/windows/Wini.h"

#include <cstring>
#include <string>

#include "actions/ActionLog.h"
#include "core/InstallerFileUtils.h"
#include "core/PConsole.h"
#include "core/SystemUtilsPaths.h"
#include "description/DescriptionAttributes.h"
#include "description/Installer.h"
#include "description/InstallerUI.h"

namespace {

// One Add child, its texts expanded and its paths normalised.
struct ShortcutEntry {
    int32_t kind = 0;
    std::string directory;
    std::string path;
    std::string target;
    std::string description;
    std::string arguments;
    std::string startPath;
    std::string iconPath;
    bool hasIcon = false;
    bool elevate = false;
    bool whole = true; // false when an expansion may have been cut: a cut text names something else
};

std::string expanded(Installer& installer, const char* text, bool normalise, bool& whole) {
    if (!text)
        return std::string();
    char buffer[Installer::kPathSize] = {};
    if (!installer.getVariableManager()->expandWhole(text, buffer, sizeof buffer))
        whole = false;
    if (normalise)
        KUtils::normalizePath(buffer);
    return buffer;
}

// False for a child that is skipped: its condition fails, or it lacks what its kind needs.
bool readEntry(Installer& installer, int32_t tag, ShortcutEntry& entry) {
    const PXML& document = installer.description();
    const PXMLTag& child = document.tags[tag];
    if (!child.name || !equalsNoCase(child.name, "Add"))
        return false;
    if (installer.getVariableManager()->evaluateCondition(findAttribute(document, tag, "Condition")) == 0)
        return false;
    entry.kind = parseShortcutKind(findAttribute(document, tag, "Type"));
    const char* dest = findAttribute(document, tag, "Dest");
    const char* target = findAttribute(document, tag, "Target");
    if (entry.kind == 0 || !dest || !child.text || !child.text[0] ||
        (!target && entry.kind != kShortcutUninstall))
        return false;
    bool& whole = entry.whole;
    entry.directory = expanded(installer, (std::string(dest) + "\\").c_str(), true, whole);
    entry.path = entry.directory + expanded(installer, child.text, false, whole);
    entry.target = expanded(installer, target, entry.kind != kShortcutURL, whole);
    entry.description = expanded(installer, findAttribute(document, tag, "Description"), false, whole);
    if (entry.description.empty())
        entry.description = kDefaultShortcutDescription;
    entry.arguments = expanded(installer, findAttribute(document, tag, "Arguments"), false, whole);
    entry.startPath = expanded(installer, findAttribute(document, tag, "StartPath"), true, whole);
    const char* icon = findAttribute(document, tag, "IconPath");
    entry.hasIcon = icon != nullptr;
    entry.iconPath = expanded(installer, icon, true, whole);
    entry.elevate = asksForElevation(findAttribute(document, tag, "Details"));
    return true;
}

// Creates the shortcut's folder, recording the levels it made. False when it could not be made or its
// record could not be written (the folders made are then removed again).
bool makeDirectory(Installer& installer, PConsole& actionLog, const ShortcutEntry& entry) {
    // Recorded before they are made, so that a run that stops in between leaves no folder unrecorded.
    const uint32_t missing = InstallerFileUtils::missingFolderLevels(entry.directory.c_str());
    KUtils::ErrorRecord* error = nullptr;
    if (missing > 0 && ActionLog::writeRecord(error, actionLog, ActionLog::kDirectory,
                                              {std::to_string(missing).c_str(), entry.directory.c_str()})) {
        KUtils::releaseError(error);
        if (PConsole* sink = installer.getLogSink())
            sink->print("ERROR: Recording shortcut directory: \"%s\"", entry.directory.c_str());
        return false;
    }
    uint32_t created = 0;
    if (InstallerFileUtils::createDirectories(entry.directory.c_str(), created) != 0) {
        if (PConsole* sink = installer.getLogSink())
            sink->print("ERROR: Creating shortcut directory: \"%s\"", entry.directory.c_str());
        return false;
    }
    return true;
}

void logFailure(Installer& installer, const ShortcutEntry& entry) {
    if (PConsole* sink = installer.getLogSink())
        sink->print("ERROR: Creating shortcut: \"%s\" to \"%s\" and args\"%s\"", entry.path.c_str(),
                    entry.target.c_str(), entry.arguments.c_str());
}

bool makeShortcut(Installer& installer, PConsole& actionLog, InstallerUI* ui, const ShortcutEntry& entry) {
    // A run that stops between making the file and recording it would leave it unrecorded: the run's
    // journal names it first (only a file that is not there is ever made).
    Wini* wini = dynamic_cast<Wini*>(&installer);
    if (RunJournal* journal = wini ? wini->runJournal() : nullptr;
        journal && journal->isKind(RunJournal::kInstallation) && !Platform::fileExists(entry.path))
        journal->note(RunJournal::kShortcut, {entry.path});
    char record[4096] = {};
    if (installer.createShortcut(entry.kind, entry.path.c_str(), entry.target.c_str(),
                                 entry.description.c_str(), entry.arguments.c_str(), entry.startPath.c_str(),
                                 entry.hasIcon ? entry.iconPath.c_str() : nullptr, record, sizeof record,
                                 entry.elevate, ui)) {
        // The record is the sub-kind and the path; the writer takes them as two fields.
        KUtils::ErrorRecord* error = nullptr;
        const std::string created = record;
        const size_t tab = created.find('\t');
        if (tab == std::string::npos)
            KUtils::makeError(error, "createShortcuts", -1, "malformed shortcut record: %s", record);
        else
            ActionLog::writeRecord(error, actionLog, ActionLog::kShortcut,
                                   {created.substr(0, tab).c_str(), created.substr(tab + 1).c_str()});
        if (!error)
            return true;
        KUtils::releaseError(error);
        // Unrecorded, the uninstallation would never remove it.
        installer.removeShortcut(record, ui);
    }
    logFailure(installer, entry);
    return false;
}

} // namespace

int32_t parseShortcutKind(const char* type) {
    if (!type)
        return 0;
    static constexpr const char* kNames[] = {"Symlink", "File", "URL", "Uninstall"};
    for (int32_t kind = 1; kind <= 4; ++kind)
        if (std::strcmp(type, kNames[kind - 1]) == 0)
            return kind;
    return 0;
}

bool asksForElevation(const char* details) {
    if (!details)
        return false;
    const std::string text = details;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        if (equalsNoCase(text.substr(start, end - start).c_str(), "ElevateUser"))
            return true;
        start = end + 1;
    }
    return false;
}

int32_t createShortcuts(Installer& installer, PConsole& actionLog, InstallerUI* ui) {
    const PXML& document = installer.description();
    int32_t result = 0;
    for (int32_t element = document.findNextTagByName("Shortcuts", -1); element >= 0;
         element = document.findNextTagByName("Shortcuts", element)) {
        if (installer.getVariableManager()->evaluateCondition(
                findAttribute(document, element, "Condition")) == 0)
            continue;
        PIntArray children(16);
        document.getChildTags(element, children);
        for (int32_t i = 0; i < children.count; ++i) {
            ShortcutEntry entry;
            if (!readEntry(installer, children[i], entry))
                continue;
            if (!entry.whole) {
                logFailure(installer, entry);
                result = 1;
                continue;
            }
            if (!makeDirectory(installer, actionLog, entry)) {
                result = 1;
                break;
            }
            if (!makeShortcut(installer, actionLog, ui, entry))
                result = 1;
        }
        if (ui)
            ui->appendRunningText(nullptr, true);
    }
    return result;
}
