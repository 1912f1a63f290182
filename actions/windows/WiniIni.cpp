// The INI operations of the Windows installer: one entry written with the INI record text that undoes it,
// the unlogged write by mode, and the undo of a record.
#include "actions/windows/Wini.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "actions/ActionLog.h"
#include "actions/BackupFileSteps.h"
#include "actions/BackupRestore.h"
#include "actions/EnvironmentActionsLists.h"
#include "core/IniFile.h"
#include "core/SystemUtilsFiles.h"
#include "description/InstallerUI.h"
#include "platform/Files.h"

namespace {

constexpr size_t kIniLineLength = 1559;
constexpr size_t kFirstReadSize = 512;
constexpr int32_t kRecordSize = 4096;

void reportLine(Installer& installer, InstallerUI* ui, const char* prefix, const char* file, const char* section,
                const char* key, bool failed) {
    const std::string line = (std::string(prefix) + "[" + section + "]/" + key + " in " + file).substr(0, kIniLineLength);
    if (failed)
        addErrorText(installer, line.c_str());
    if (!ui)
        return;
    ui->refreshUnlessInstalling();
    ui->appendRunningText(line.c_str(), false);
}

bool copyRecord(char* record, int32_t recordSize, const std::string& text) {
    if (!record || recordSize < 1)
        return true;
    if (text.size() >= static_cast<size_t>(recordSize))
        return false;
    text.copy(record, text.size());
    record[text.size()] = '\0';
    return true;
}

// True when a key of the section holds a directory that `value` names too.
bool sectionListsDirectory(const char* file, const char* section, const char* value) {
    std::vector<char> keys(32768);
    const int32_t length = KUtils::readIniValue(file, section, nullptr, nullptr, keys.data(), keys.size());
    for (int32_t at = 0; at < length && keys[static_cast<size_t>(at)];) {
        const char* key = keys.data() + at;
        char listed[Installer::kPathSize] = {};
        if (KUtils::readIniValue(file, section, key, "", listed, sizeof listed) > 1 && isSameDirectory(listed, value))
            return true;
        at += static_cast<int32_t>(std::string(key).size()) + 1;
    }
    return false;
}

// The whole value of a key (read again with room for it when the first read was cut); false when the key
// is missing or its value is empty.
bool readWholeValue(const char* file, const char* section, const char* key, std::string& valueOut) {
    std::vector<char> buffer(kFirstReadSize);
    int32_t result = KUtils::readIniValue(file, section, key, "", buffer.data(), buffer.size());
    // The result is the value's length + 1; the buffer holds at most its size - 2 bytes of it.
    if (result > 1 && static_cast<size_t>(result) + 1 > buffer.size()) {
        buffer.assign(static_cast<size_t>(result) + 1, '\0');
        result = KUtils::readIniValue(file, section, key, "", buffer.data(), buffer.size());
    }
    valueOut = result > 1 ? std::string(buffer.data()) : std::string();
    return result > 1;
}

// After the removal of a created entry: a section with no entry left goes.
void removeEmptiedSection(const char* file, const char* section) {
    char keys[256] = {};
    if (KUtils::readIniValue(file, section, nullptr, "", keys, sizeof keys) != 0 || keys[0] != '\0')
        return;
    KUtils::writeIniValue(file, section, nullptr, nullptr, nullptr);
}

// True when the file holds section headers and nothing else: what the INI writer leaves of a file it
// created once every entry written into it is taken out again.
bool holdsOnlySectionHeaders(const char* file) {
    std::FILE* stream = KUtils::fopenUtf8(file, "rb");
    if (!stream)
        return false;
    KUtils::LineList lines;
    const bool read = KUtils::readLines(lines, stream);
    std::fclose(stream);
    if (!read || lines.count() == 0)
        return false;
    for (int32_t i = 0; i < lines.count(); ++i) {
        const std::string_view line(lines.text(i), lines.length(i));
        if (line.size() < 2 || line.front() != '[' || line.back() != ']')
            return false;
    }
    return true;
}

// Removes an INI file that the undo of its entries left empty or with headers only, so that a file the
// installation created goes with its entries. A file with anything else in it (an entry, a comment, a blank line, a
// byte-order mark) was written by someone else too and stays.
bool removeFileLeftEmpty(Installer& installer, InstallerUI* ui, const char* file) {
    Platform::FileInfo info;
    const bool empty = Platform::getFileInfo(file, info) == 0 && !Platform::isDirectory(file) && info.size == 0;
    if (!empty && !holdsOnlySectionHeaders(file))
        return true;
    const bool deleted = Platform::deleteFile(file) == 0;
    showActionLine(installer, ui, (std::string(deleted ? "Delete " : "FAILED to delete ") + file).c_str(), !deleted);
    return deleted;
}

} // namespace

bool Wini::setIniValue(const char* file, const char* section, const char* key, const char* value, int32_t kind,
                       char* record, int32_t recordSize, InstallerUI* ui, bool skipIfListed, const char* beforeKey) {
    if (record && recordSize > 0)
        record[0] = '\0';
    if (kind != 1 || !file || !section || !key || !value)
        return false;
    if (skipIfListed && sectionListsDirectory(file, section, value))
        return copyRecord(record, recordSize, "NONE");
    std::string old;
    const bool exists = readWholeValue(file, section, key, old);
    const std::vector<std::string> fields = exists ? std::vector<std::string>{"REPLACE", file, section, key, old}
                                                   : std::vector<std::string>{"CREATE", file, section, key, value};
    // A record that the log cannot carry would undo something else: the entry is left alone.
    const bool recorded = fitsActionLog(ActionLog::kIni, fields) &&
                          copyRecord(record, recordSize, joinRecordFields(fields));
    const bool written = recorded && KUtils::writeIniValue(file, section, key, value, beforeKey) == 1;
    reportLine(*this, ui, exists ? (written ? "Replace " : "FAILED to replace ") : (written ? "Create " : "FAILED to create "),
               file, section, key, !written);
    return written;
}

bool Wini::writeIniEntry(const char* file, const char* section, const char* key, const char* value, int32_t mode,
                         const char* beforeKey) {
    if (!file || !section || !key)
        return false;
    switch (mode) {
    case 1:
        return value && KUtils::writeIniValue(file, section, key, value, nullptr) == 1;
    case 2:
        return value && KUtils::writeIniValue(file, section, key, value, beforeKey) == 1;
    case 3:
        return KUtils::writeIniValue(file, section, key, nullptr, nullptr) == 1;
    default:
        return false;
    }
}

PString* Wini::writeIniEntry(const char* file, const char* section, const char* key, const char* value,
                             int32_t kind) {
    char record[kRecordSize] = {};
    if (!setIniValue(file, section, key, value, kind, record, sizeof record, nullptr, false, nullptr))
        return nullptr;
    PString* text = nullptr;
    PString::fromText(text, record);
    return text;
}

bool Wini::undoIniValue(const char* fieldText, InstallerUI* ui) {
    const std::vector<std::string> fields = splitRecordFields(fieldText);
    if (fields.size() < 4 || (fields[0] != "REPLACE" && fields[0] != "CREATE"))
        return false;
    const char* file = fields[1].c_str();
    const char* section = fields[2].c_str();
    const char* key = fields[3].c_str();
    // An action log names files of the machine only; a record that names another is not carried out.
    if (!isMachinePath(file)) {
        if (PConsole* log = getLogSink())
            log->print("ERROR: Refusing INI record outside the machine: %s", file);
        reportLine(*this, ui, fields[0] == "REPLACE" ? "FAILED to restore " : "FAILED to remove ", file, section,
                   key, true);
        return false;
    }
    std::string recorded;
    for (size_t index = 4; index < fields.size(); ++index)
        recorded += (index > 4 ? "\t" : "") + fields[index];
    if (fields[0] == "REPLACE") {
        const bool restored = KUtils::writeIniValue(file, section, key, recorded.c_str(), nullptr) == 1;
        reportLine(*this, ui, restored ? "Restore " : "FAILED to restore ", file, section, key, !restored);
        return restored;
    }
    // An entry whose value changed since it was written belongs to the user now.
    std::string current;
    if (fields.size() > 4 && readWholeValue(file, section, key, current) && recorded != current) {
        reportLine(*this, ui, "Left ", file, section, key, false);
        return true;
    }
    // A file that is gone holds the entry no more; the writer would create it again, empty.
    const bool removed =
        !KUtils::fileExists(file) || KUtils::writeIniValue(file, section, key, nullptr, nullptr) == 1;
    reportLine(*this, ui, removed ? "Remove " : "FAILED to remove ", file, section, key, !removed);
    if (removed)
        removeEmptiedSection(file, section);
    return removed && removeFileLeftEmpty(*this, ui, file);
}
