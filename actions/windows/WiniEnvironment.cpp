// The environment operations of the Windows installer: one variable of the persistent environment set,
// appended to, inserted into or removed, the ENV record text that undoes it, and the undo itself.
#include "actions/windows/Wini.h"

#include <string>
#include <vector>

#include "actions/ActionLog.h"
#include "actions/BackupFileSteps.h"
#include "actions/EnvironmentActionsLists.h"
#include "actions/EnvironmentActionsStore.h"
#include "description/InstallerUI.h"
#include "platform/Registry.h"
#include "platform/SettingChange.h"

namespace {

constexpr size_t kEnvironmentLineLength = 511;

enum EnvironmentMode : int32_t { kReplace = 1, kAppend = 2, kInsert = 3, kRemove = 4 };
constexpr uint32_t kPathOption = 1;
constexpr uint32_t kExpandableOption = 2;

// One line of the running text: the prefix directly followed by the name; a failure goes to the error list.
void reportLine(Installer& installer, InstallerUI* ui, const char* prefix, const std::string& name, bool failed,
                bool refresh = true) {
    showActionLine(installer, ui, (std::string(prefix) + name).substr(0, kEnvironmentLineLength).c_str(), failed,
                   refresh);
}

// Whether the record can go into the action log; a change whose record cannot be read back is refused
// before the machine is touched, since its undo would restore something else.
bool recordable(PString** recordOut, const std::vector<std::string>& fields) {
    return !recordOut || fitsActionLog(ActionLog::kEnvironment, fields);
}

void giveRecord(PString** recordOut, const std::vector<std::string>& fields) {
    if (!recordOut)
        return;
    PString::release(*recordOut);
    PString::fromText(*recordOut, joinRecordFields(fields).c_str());
}

// The write and its chain; the chain's text goes to the log sink, the line to the user.
bool writeVariable(Installer& installer, const char* name, const std::string& text, uint32_t type) {
    KUtils::ErrorRecord* error = nullptr;
    if (!EnvironmentStore::write(error, installer.isMachineWide(), name, text, type))
        return true;
    if (PConsole* log = installer.getLogSink()) {
        PString* reason = KUtils::getErrorText(error);
        log->print("ERROR: %s", PString::text(reason));
        PString::release(reason);
    }
    KUtils::releaseError(error);
    return false;
}

bool removeVariable(const Installer& installer, const char* name) {
    KUtils::ErrorRecord* error = nullptr;
    const bool removed = !EnvironmentStore::remove(error, installer.isMachineWide(), name);
    KUtils::releaseError(error);
    return removed;
}

} // namespace

bool Wini::setEnvironmentVariable(const char* name, const char* value, int32_t mode, PString** recordOut,
                                  InstallerUI* ui, uint32_t options) {
    if (!name)
        return false;
    if (mode == kRemove) {
        const bool removed = removeVariable(*this, name);
        if (ui)
            ui->appendRunningText((std::string(removed ? "Removed " : "FAILED to remove ") + name)
                                      .substr(0, kEnvironmentLineLength)
                                      .c_str(),
                                  false);
        return removed;
    }
    if (!value || mode < kReplace || mode > kInsert)
        return false;
    const bool expandable = (options & kExpandableOption) != 0;
    const EnvironmentStore::Variable current = EnvironmentStore::read(isMachineWide(), name);
    const std::string text = value;

    if (mode == kReplace) {
        const std::vector<std::string> fields =
            current.exists ? std::vector<std::string>{"REPLACE", name, current.text}
                           : std::vector<std::string>{"CREATE", name};
        const uint32_t type = current.exists ? (expandable ? Platform::kRegExpandSz : current.type)
                                             : EnvironmentStore::typeFor(text, expandable);
        const bool written = recordable(recordOut, fields) && writeVariable(*this, name, text, type);
        if (written)
            giveRecord(recordOut, fields);
        reportLine(*this, ui, current.exists ? (written ? "Replace " : "FAILED to replace ")
                                             : (written ? "Create " : "FAILED to create "),
                   name, !written);
        return written;
    }

    std::string newText = text;
    std::string added = text;
    uint32_t type = EnvironmentStore::typeFor(text, expandable);
    if (current.exists) {
        if ((options & kPathOption) && listHoldsDirectory(current.text.c_str(), value)) {
            if (expandable && current.type != Platform::kRegExpandSz)
                return writeVariable(*this, name, current.text, Platform::kRegExpandSz);
            giveRecord(recordOut, {"NONE"});
            return true;
        }
        type = expandable ? Platform::kRegExpandSz : current.type;
        if (mode == kAppend) {
            newText = appendToList(current.text, text);
        } else {
            newText = text + ";" + current.text;
            added = text + ";";
        }
    }
    const std::vector<std::string> fields{"ADD", name, added};
    const bool written = recordable(recordOut, fields) && writeVariable(*this, name, newText, type);
    if (written)
        giveRecord(recordOut, fields);
    reportLine(*this, ui, written ? "Add to " : "FAILED to add to ", name, !written);
    return written;
}

bool Wini::undoEnvironmentVariable(const char* fieldText, InstallerUI* ui) {
    const std::vector<std::string> fields = splitRecordFields(fieldText);
    if (fields.empty())
        return false;
    const std::string& keyword = fields[0];
    const std::string name = fields.size() > 1 ? fields[1] : std::string();
    if (keyword != "REPLACE" && keyword != "CREATE" && keyword != "ADD")
        return false;
    if (name.empty())
        return true;
    const EnvironmentStore::Variable current = EnvironmentStore::read(isMachineWide(), name.c_str());

    if (keyword == "CREATE") {
        const bool removed = removeVariable(*this, name.c_str());
        reportLine(*this, ui, removed ? "Remove " : "FAILED to remove ", name, !removed);
        return removed;
    }
    // The rest of the record after the name: the old value or the added text, TABs and all.
    std::string rest;
    for (size_t index = 2; index < fields.size(); ++index)
        rest += (index > 2 ? "\t" : "") + fields[index];
    if (keyword == "REPLACE") {
        const uint32_t type = current.exists ? current.type : EnvironmentStore::typeFor(rest, false);
        const bool restored = writeVariable(*this, name.c_str(), rest, type);
        reportLine(*this, ui, restored ? "Restore " : "FAILED to restore ", name, !restored);
        return restored;
    }
    std::string list = current.text;
    bool erased = current.exists && cutListItem(list, rest);
    if (erased && list.find_first_not_of(';') == std::string::npos) {
        // Nothing but the added text: the addition created the variable, and its undo removes it.
        erased = removeVariable(*this, name.c_str());
    } else if (erased) {
        erased = writeVariable(*this, name.c_str(), list, current.type);
    }
    reportLine(*this, ui, erased ? "Erase from " : "FAILED to erase from ", name, !erased);
    return erased;
}

void Wini::broadcastEnvironmentChange() {
    // Nothing depends on the answer: programs that miss it read the new values when they start.
    const uint32_t error = Platform::broadcastSettingChange("Environment");
    PConsole* log = getLogSink();
    if (error && log)
        log->print("WARNING: Environment change broadcast failed (%u)", error);
}
