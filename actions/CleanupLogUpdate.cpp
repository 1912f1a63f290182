// The cleanup log after an installation and on display: the description's Cleanup elements add items to
// the installer's cleanup entries, which are merged with the log on disk, lose the items that the Remove
// children name and are written back; the details list what of the log is still on the machine, by group.
//
//   <Installation><Cleanup><Add><File>[COMMONDIR]\shared.dll</File></Add>
//                          <Remove><EnvironmentVar>OLD_HOME</EnvironmentVar></Remove></Cleanup></Installation>
#include "actions/windows/Wini.h"

#include <string>
#include <vector>

#include "actions/EnvironmentActionsStore.h"
#include "core/SystemUtilsFiles.h"
#include "core/SystemUtilsPaths.h"
#include "description/CleanupLogPath.h"
#include "description/DescriptionAttributes.h"
#include "description/InstallerUI.h"

namespace {

constexpr const char* kCleanupPath = "TarvoGroupInstallation/Installation/Cleanup";
constexpr int32_t kPostEvery = 32;

bool holds(const VariableManager& variables, const char* condition) {
    return !condition || variables.evaluateCondition(condition) != 0;
}

// The children of `parent` named `name` whose conditions hold.
std::vector<int32_t> childrenThatHold(Wini& installer, int32_t parent, const char* name) {
    const PXML& document = installer.description();
    std::vector<int32_t> result;
    PIntArray children;
    if (document.getChildTags(parent, children) != 0)
        return result;
    for (const int32_t child : children) {
        if (std::string(document.tags[child].name) == name &&
            holds(*installer.getVariableManager(), findAttribute(document, child, "Condition")))
            result.push_back(child);
    }
    return result;
}

// Each item of the Add (or Remove) children of a Cleanup element, expanded: File and Dir as normalised paths.
void changeItems(Wini& installer, int32_t cleanup, bool add) {
    const PXML& document = installer.description();
    const VariableManager& variables = *installer.getVariableManager();
    CleanupLog& entries = installer.cleanupEntries();
    for (const int32_t parent : childrenThatHold(installer, cleanup, add ? "Add" : "Remove")) {
        PIntArray items;
        if (document.getChildTags(parent, items) != 0)
            continue;
        for (const int32_t item : items) {
            const PXMLTag& tag = document.tags[item];
            if (!holds(variables, findAttribute(document, item, "Condition")) || !tag.name || !*tag.name ||
                !tag.text || !*tag.text)
                continue;
            char text[Installer::kPathSize] = {};
            variables.expandExpression(tag.text, text, sizeof text, false);
            int32_t group = CleanupLog::kUnknown;
            if (equalsNoCase(tag.name, "File"))
                group = CleanupLog::kFile;
            else if (equalsNoCase(tag.name, "Dir"))
                group = CleanupLog::kDirectory;
            else if (equalsNoCase(tag.name, "EnvironmentVar"))
                group = CleanupLog::kEnvironment;
            if (group == CleanupLog::kUnknown) {
                logLine(installer.getLogSink(), add ? "WARNING: Unknown Cleanup add tag: %s"
                                                    : "WARNING: Unknown Cleanup remove tag: %s",
                        tag.name);
                continue;
            }
            if (group != CleanupLog::kEnvironment)
                KUtils::normalizePath(text);
            if (add)
                entries.addItem(group, text);
            else
                entries.removeItem(group, text);
        }
    }
}

bool isPresent(Wini& installer, int32_t group, const char* item) {
    if (group == CleanupLog::kUnknown)
        return true;
    if (group == CleanupLog::kEnvironment)
        return EnvironmentStore::read(installer.isMachineWide(), item).exists;
    return KUtils::fileExists(item);
}

} // namespace

int32_t Wini::updateCleanupLog() {
    PString* condition = readGlobalSettings("UpdateCleanupLog");
    const bool skip = PString::text(condition) && *PString::text(condition) &&
                      variables_.evaluateCondition(PString::text(condition)) == 0;
    PString::release(condition);
    if (skip)
        return 0;
    PString* path = getCleanupLogPath();
    PString* folder = KUtils::getPathDirectory(PString::text(path));
    cleanupEntries_.addDirectory(PString::text(folder));
    PString::release(folder);

    std::vector<int32_t> cleanups;
    for (int32_t cleanup = description_.findTag(kCleanupPath, -1, nullptr); cleanup >= 0;
         cleanup = description_.findTag(kCleanupPath, cleanup, nullptr)) {
        if (std::string(description_.tags[cleanup].name) != "Cleanup" ||
            !holds(variables_, findAttribute(description_, cleanup, "Condition")))
            continue;
        cleanups.push_back(cleanup);
        changeItems(*this, cleanup, true);
    }
    const char* logPath = PString::text(path) ? PString::text(path) : "";
    if (KUtils::fileExists(logPath)) {
        CleanupLog onDisk;
        if (onDisk.read() != 0)
            logLine(getLogSink(), "ERROR: Could not read existing installation cleanup log (%s)", logPath);
        else
            cleanupEntries_.merge(onDisk);
    }
    // Removals come after every addition and the merge: they also take out what earlier installations wrote.
    for (const int32_t cleanup : cleanups)
        changeItems(*this, cleanup, false);
    if (cleanupEntries_.write() != 0)
        logLine(getLogSink(), "ERROR: Unable to write cleanup log (%s)", logPath);
    PString::release(path);
    return 0;
}

void Wini::showCleanupDetails(InstallerUI* ui) {
    if (!ui)
        return;
    CleanupLog log;
    if (log.read() != 0) {
        ui->appendRunningText("ERROR: Could not read cleanup log", true);
        return;
    }
    static constexpr const char* kHeadings[CleanupLog::kGroupCount] = {
        "Unknown items (manual cleanup required):", "Files:", "Directories:", "Environment variables:"};
    for (const int32_t group : {CleanupLog::kFile, CleanupLog::kDirectory, CleanupLog::kEnvironment,
                                CleanupLog::kUnknown}) {
        const PStringArray& list = log.getGroup(group);
        int32_t shown = 0;
        for (int32_t index = 0; index < list.count; ++index) {
            const char* item = PString::text(list[index]);
            if (!isPresent(*this, group, item))
                continue;
            if (shown++ == 0)
                ui->appendRunningText(kHeadings[group], true);
            ui->appendRunningText(item, index % kPostEvery == kPostEvery - 1);
        }
        if (shown > 0)
            ui->appendRunningText("", true);
    }
}
