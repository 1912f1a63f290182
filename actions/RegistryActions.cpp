#include "actions/RegistryActions.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actions/ActionLog.h"
#include "actions/RunJournal.h"
#include "actions/windows/Wini.h"
#include "actions/WinRegistryOperations.h"
#include "core/PConsole.h"
#include "core/TextFunctions.h"
#include "description/DescriptionAttributes.h"
#include "description/Installer.h"
#include "description/InstallerUI.h"
#include "platform/ErrorCodes.h"

namespace {

constexpr size_t kValueNameSize = 1024;

// One child of the Registry element, its texts expanded when it asks for that.
struct RegistryAction {
    int32_t tag = -1;
    std::string kind;
    std::string place;
    std::string path;
    std::string valueName;
    bool hasValueName = false;
    bool expand = false;
};

// A condition attribute; a missing or empty one holds, one with errors counts as true.
bool holds(Installer& installer, const char* condition) {
    return !condition || !*condition || installer.getVariableManager()->evaluateCondition(condition) != 0;
}

std::string expanded(Installer& installer, const char* text, size_t size) {
    std::string buffer(size, '\0');
    installer.getVariableManager()->expandExpression(text, buffer.data(), size, false);
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

// False for a child that is skipped without a word: no name, no Place or Path, a condition that fails.
bool readAction(Installer& installer, int32_t tag, RegistryAction& action) {
    const PXML& document = installer.description();
    const char* name = document.tags[tag].name;
    const char* place = findAttribute(document, tag, "Place");
    const char* path = findAttribute(document, tag, "Path");
    if (!name || !place || !path || !holds(installer, findAttribute(document, tag, "Condition")))
        return false;
    action.tag = tag;
    action.kind = name;
    action.place = place;
    const char* expand = findAttribute(document, tag, "Expand");
    action.expand = expand && installer.getVariableManager()->evaluateCondition(expand) != 0;
    action.path = action.expand ? expanded(installer, path, Installer::kPathSize) : path;
    const char* value = findAttribute(document, tag, "Value");
    action.hasValueName = value != nullptr;
    if (value)
        action.valueName = action.expand ? expanded(installer, value, kValueNameSize) : value;
    return true;
}

// The record, or nothing at all: a record the log cannot carry is refused before the registry changes.
bool recordFits(const std::vector<std::string>& fields) {
    size_t length = std::char_traits<char>::length(ActionLog::kRegistryValue) + 2;
    for (const std::string& field : fields) {
        if (!ActionLog::isFieldText(field.c_str()))
            return false;
        length += field.size() + 1;
    }
    return length <= ActionLog::kMaxLineLength;
}

std::vector<std::string> valueRecordFields(const RegistryAction& action) {
    std::vector<std::string> fields{action.place, action.path};
    if (!action.valueName.empty())
        fields.push_back(action.valueName);
    return fields;
}

void writeRecord(PConsole& actionLog, const char* kind, const std::vector<std::string>& fields) {
    std::vector<const char*> texts;
    for (const std::string& field : fields)
        texts.push_back(field.c_str());
    KUtils::ErrorRecord* error = nullptr;
    ActionLog::writeRecord(error, actionLog, kind, texts.data(), texts.size());
    KUtils::releaseError(error); // checked by recordFits before the change
}

void writeKeyRecord(PConsole& actionLog, const RegistryAction& action, int32_t created) {
    writeRecord(actionLog, ActionLog::kRegistryKey, {std::to_string(created), action.place, action.path});
}

bool refuseUnrecordable(Installer& installer, const RegistryAction& action) {
    logLine(installer.getLogSink(), "ERROR: Registry action cannot be recorded for uninstallation: %s (Place: %s|Path: %s)",
            action.kind.c_str(), action.place.c_str(), action.path.c_str());
    return false;
}

// The number of levels of the key `path` below `place` that do not exist.
uint32_t missingKeyLevels(const std::string& place, const std::string& path) {
    const std::optional<Platform::RegistryRoot> root = WinRegistryOperations::parseRegistryPlace(place.c_str());
    std::shared_ptr<Platform::RegistryStore> store;
    if (!root || Platform::currentRegistry(store) != Platform::kErrorSuccess)
        return 0;
    uint32_t missing = 0;
    for (size_t end = 0; end != std::string::npos;) {
        end = path.find('\\', end + 1);
        const std::string prefix = path.substr(0, end);
        if (!prefix.empty() && prefix.back() != '\\' &&
            (missing > 0 || !store->keyExists(Platform::RegKey::rootKey(*root), prefix, Platform::RegistryView::Default)))
            ++missing;
    }
    return missing;
}

// A run that stops between writing a value and recording it would leave the value unrecorded: the run's
// journal names it (and the keys it makes) first, for the revert of an interrupted installation.
void announceValue(Installer& installer, const RegistryAction& action, const std::vector<std::string>& fields) {
    Wini* wini = dynamic_cast<Wini*>(&installer);
    RunJournal* journal = wini ? wini->runJournal() : nullptr;
    if (!journal || !journal->isKind(RunJournal::kInstallation))
        return;
    if (const uint32_t missing = missingKeyLevels(action.place, action.path))
        journal->note(RunJournal::kRegistryKey, {std::to_string(missing), action.place, action.path});
    std::string joined;
    for (const std::string& field : fields)
        joined += (joined.empty() ? "" : "\t") + field;
    journal->note(RunJournal::kRegistryValue, {joined});
}

bool addValue(Installer& installer, PConsole& actionLog, const RegistryAction& action, bool record) {
    const PXML& document = installer.description();
    const char* text = document.tags[action.tag].text;
    if (!text) {
        logLine(installer.getLogSink(), "ERROR: No registry value supplied!");
        return false;
    }
    std::string data = text;
    if (action.expand) {
        PString* expansion = nullptr;
        const int32_t size = installer.getVariableManager()->expand(text, expansion, false);
        data = size >= 1 && PString::text(expansion) ? PString::text(expansion) : "";
        PString::release(expansion);
        if (size < 1)
            return true; // nothing to write
    }
    const std::vector<std::string> fields = valueRecordFields(action);
    if (record && !recordFits(fields))
        return refuseUnrecordable(installer, action);
    const char* type = findAttribute(document, action.tag, "Type");
    if (record)
        announceValue(installer, action, fields);
    int32_t created = 0;
    const int32_t result = WinRegistryOperations::setWinRegValue(action.place.c_str(), action.path.c_str(), type,
                                                                 action.valueName.c_str(), data.c_str(), created);
    if (result == static_cast<int32_t>(Platform::kErrorInvalidData))
        logLine(installer.getLogSink(), "ERROR: Registry data \"%s\" is not of type %s (Place: %s|Path: %s|Value: %s)",
                data.c_str(), type ? type : "REG_SZ", action.place.c_str(), action.path.c_str(),
                action.valueName.c_str());
    if (result != 0)
        return false;
    if (record) {
        if (created > 0)
            writeKeyRecord(actionLog, action, created);
        writeRecord(actionLog, ActionLog::kRegistryValue, fields);
    }
    return true;
}

bool addKey(Installer& installer, PConsole& actionLog, const RegistryAction& action, bool record) {
    if (record && !recordFits({"999", action.place, action.path}))
        return refuseUnrecordable(installer, action);
    const int32_t created = WinRegistryOperations::createWinRegKey(action.place.c_str(), action.path.c_str());
    if (created < 1)
        return false;
    if (record)
        writeKeyRecord(actionLog, action, created);
    return true;
}

bool removeKey(Installer& installer, const RegistryAction& action) {
    const char* countText = findAttribute(installer.description(), action.tag, "KeyCount");
    uint32_t count = 1;
    if (countText && !KUtils::parseIntBase(count, countText, 10))
        count = 0;
    return WinRegistryOperations::deleteWinRegKey(action.place.c_str(), action.path.c_str(), count) > 0;
}

// Whether the action's records go to the log: the log is open and ActionLog holds.
bool recordsAction(Installer& installer, PConsole& actionLog, const RegistryAction& action) {
    return actionLog.isOpen() && holds(installer, findAttribute(installer.description(), action.tag, "ActionLog"));
}

void runAction(Installer& installer, PConsole& actionLog, InstallerUI* ui, const RegistryAction& action,
               int32_t verbosity) {
    bool succeeded = false;
    if (action.kind == "AddValue")
        succeeded = addValue(installer, actionLog, action, recordsAction(installer, actionLog, action));
    else if (action.kind == "AddKey")
        succeeded = addKey(installer, actionLog, action, recordsAction(installer, actionLog, action));
    else if (action.kind == "RemoveValue")
        succeeded = WinRegistryOperations::deleteWinRegValue(action.place.c_str(), action.path.c_str(),
                                                             action.valueName.c_str()) == 0;
    else if (action.kind == "RemoveKey")
        succeeded = removeKey(installer, action);
    else
        logLine(installer.getLogSink(), "ERROR: Usupported registry action \"%s\"", action.kind.c_str());

    const char* log = findAttribute(installer.description(), action.tag, "Log");
    if (ui && log)
        ui->appendRunningText(action.expand ? expanded(installer, log, Installer::kPathSize).c_str() : log, false);
    if (!succeeded && verbosity >= 2)
        logLine(installer.getLogSink(), "ERROR: Registry action returned error result: %s (Place: %s|Path: %s|Value: %s)",
                action.kind.c_str(), action.place.c_str(), action.path.c_str(),
                action.hasValueName ? action.valueName.c_str() : "(null)");
}

std::vector<std::string> splitFields(const char* fieldText) {
    std::vector<std::string> fields;
    if (!fieldText)
        return fields;
    PStringArray items(8);
    KUtils::splitInto(fieldText, '\t', items, 0);
    for (PString* item : items)
        fields.emplace_back(PString::text(item) ? PString::text(item) : "");
    return fields;
}

} // namespace

void runRegistryActions(Installer& installer, PConsole& actionLog, InstallerUI* ui, int32_t tag,
                        int32_t verbosity) {
    const PXML& document = installer.description();
    if (tag < 0 || tag >= document.tags.count || !equalsNoCase(document.tags[tag].name, "Registry"))
        return;
    bool openedHere = false;
    if (!actionLog.isOpen()) {
        char path[Installer::kPathSize] = {};
        if (installer.getInstallLogFile(path, sizeof path) == 0 && path[0]) {
            KUtils::ErrorRecord* error = nullptr;
            ActionLog::openSink(error, actionLog, path, ActionLog::kOpenAppend);
            KUtils::releaseError(error); // records are then simply not written
            openedHere = actionLog.isOpen();
        }
    }
    PIntArray children(16);
    if (document.getChildTags(tag, children) == 0) {
        for (const int32_t child : children) {
            RegistryAction action;
            if (readAction(installer, child, action))
                runAction(installer, actionLog, ui, action, verbosity);
        }
    }
    if (openedHere) {
        KUtils::ErrorRecord* error = nullptr;
        actionLog.close(error);
        KUtils::releaseError(error);
    }
    if (ui)
        ui->appendRunningText(nullptr, true);
}

bool undoRegistryValue(const char* fieldText, PConsole* log) {
    const std::vector<std::string> fields = splitFields(fieldText);
    if (fields.size() != 2 && fields.size() != 3) {
        logLine(log, "WARNING: Wrong number of tokens in the installation log for removing registry value: %s",
                fieldText ? fieldText : "");
        return false;
    }
    const char* name = fields.size() == 3 ? fields[2].c_str() : "";
    return WinRegistryOperations::deleteWinRegValue(fields[0].c_str(), fields[1].c_str(), name) == 0;
}

bool undoRegistryKey(const char* fieldText, PConsole* log) {
    const std::vector<std::string> fields = splitFields(fieldText);
    if (fields.size() != 3) {
        logLine(log, "WARNING: Wrong number of tokens in the installation log for removing registry key: %s",
                fieldText ? fieldText : "");
        return false;
    }
    const uint32_t count = static_cast<uint16_t>(KUtils::strToInt(fields[0].c_str()));
    return WinRegistryOperations::deleteWinRegKey(fields[1].c_str(), fields[2].c_str(), count) ==
           static_cast<int32_t>(count);
}
