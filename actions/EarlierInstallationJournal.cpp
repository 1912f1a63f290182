#include "actions/EarlierInstallationJournal.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "actions/ActionLog.h"
#include "actions/BackupFile.h"
#include "actions/BackupRestore.h"
#include "actions/EnvironmentActionsStore.h"
#include "actions/FirewallActions.h"
#include "actions/WinRegistryOperations.h"
#include "actions/windows/Wini.h"
#include "core/IniFile.h"
#include "core/InstallerFileUtils.h"
#include "core/RegistryKey.h"
#include "core/SystemUtilsFiles.h"
#include "platform/Files.h"
#include "platform/Firewall.h"
#include "platform/Registry.h"

namespace EarlierInstallationJournal {

namespace {

using Entries = std::vector<RunJournal::Entry>;
using Fields = std::vector<std::string>;

std::string hex(const uint8_t* data, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    return text;
}

std::vector<uint8_t> bytesOf(const std::string& text) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::strtoul(text.substr(i, 2).c_str(), nullptr, 16)));
    return bytes;
}

Fields split(const std::string& text) {
    Fields fields;
    size_t start = 0;
    for (size_t tab = text.find('\t'); ; tab = text.find('\t', start)) {
        fields.push_back(text.substr(start, tab - start));
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    return fields;
}

// The fields of one record of a list of the parsed log; runs of TABs count as one separator.
std::vector<Fields> records(const PStringArray& list) {
    std::vector<Fields> found;
    for (int32_t i = 0; i < list.count; ++i) {
        const char* line = PString::text(list[i]);
        Fields fields;
        for (const std::string& field : split(ActionLog::recordFieldText(line ? line : "")))
            if (!field.empty())
                fields.push_back(field);
        if (!fields.empty())
            found.push_back(std::move(fields));
    }
    return found;
}

const char* placeOf(bool machineWide) { return machineWide ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER"; }

// Notes every value of the key as it is now; nothing when the key is not there.
void noteKey(RunJournal& journal, const std::string& place, const std::string& path) {
    std::shared_ptr<Platform::RegistryStore> store;
    const std::optional<Platform::RegistryRoot> root = WinRegistryOperations::parseRegistryPlace(place.c_str());
    Platform::RegKey key;
    if (!root || KUtils::currentRegistry(store) != 0 ||
        store->openKey(Platform::RegKey::rootKey(*root), path, Platform::RegistryView::Default, key) != 0)
        return;
    std::string name;
    Platform::RegValue value;
    for (uint32_t i = 0; store->enumValue(key, i, name, &value) == 0; ++i)
        journal.note(kValue, {place, path, name, std::to_string(value.type), hex(value.data.data(), value.data.size())});
}

void noteValue(RunJournal& journal, const std::string& place, const std::string& path, const std::string& name) {
    std::shared_ptr<Platform::RegistryStore> store;
    const std::optional<Platform::RegistryRoot> root = WinRegistryOperations::parseRegistryPlace(place.c_str());
    Platform::RegKey key;
    Platform::RegValue value;
    if (!root || KUtils::currentRegistry(store) != 0 ||
        store->openKey(Platform::RegKey::rootKey(*root), path, Platform::RegistryView::Default, key) != 0 ||
        store->queryValue(key, name, value) != 0)
        return;
    journal.note(kValue, {place, path, name, std::to_string(value.type), hex(value.data.data(), value.data.size())});
}

void noteVariables(RunJournal& journal, const Wini& uninstaller) {
    for (const Fields& record : records(uninstaller.parsedActionLog().environment)) {
        if (record.size() < 2)
            continue;
        const EnvironmentStore::Variable current = EnvironmentStore::read(uninstaller.isMachineWide(), record[1].c_str());
        // The journal's own entry, restored as the run's first change of the variable is.
        if (current.exists && current.text.find_first_of("\r\n\t") == std::string::npos)
            journal.note(RunJournal::kVariable, {record[1], "1", std::to_string(current.type), current.text});
    }
}

void noteIniEntries(RunJournal& journal, const Wini& uninstaller) {
    for (const Fields& record : records(uninstaller.parsedActionLog().ini)) {
        if (record.size() < 4 || (record[0] != "CREATE" && record[0] != "REPLACE"))
            continue;
        std::vector<char> value(4096);
        if (KUtils::readIniValue(record[1].c_str(), record[2].c_str(), record[3].c_str(), nullptr, value.data(),
                                 value.size()) == 0)
            continue;
        const std::string text = value.data();
        journal.note(kIniEntry, {record[1], record[2], record[3],
                                 hex(reinterpret_cast<const uint8_t*>(text.data()), text.size())});
    }
}

void putValueBack(const Fields& fields) {
    if (fields.size() < 5)
        return;
    std::shared_ptr<Platform::RegistryStore> store;
    const std::optional<Platform::RegistryRoot> root = WinRegistryOperations::parseRegistryPlace(fields[0].c_str());
    Platform::RegKey key;
    if (!root || KUtils::currentRegistry(store) != 0 ||
        store->createKey(Platform::RegKey::rootKey(*root), fields[1], Platform::RegistryView::Default, key) != 0)
        return;
    const std::vector<uint8_t> data = bytesOf(fields[4]);
    store->setValue(key, fields[2], static_cast<uint32_t>(std::strtoul(fields[3].c_str(), nullptr, 10)), data);
}

void putRuleBack(const Fields& fields) {
    if (fields.size() >= 4 && fields[0] == "PORT") {
        const int32_t port = static_cast<int32_t>(std::strtol(fields[1].c_str(), nullptr, 10));
        const uint32_t protocols = parseFirewallProtocols(fields[2].c_str(), nullptr);
        if (protocols & FirewallPortRule::kTcp)
            Platform::addFirewallPort(port, Platform::FirewallProtocol::Tcp, fields[3]);
        if (protocols & FirewallPortRule::kUdp)
            Platform::addFirewallPort(port, Platform::FirewallProtocol::Udp, fields[3]);
    } else if (fields.size() >= 2 && fields[0] == "APP") {
        Platform::addFirewallApplication(fields[1], fields[1]);
    }
}

// The folders of the uninstall backup made again, then every file it saved written back as it was: the
// interrupted run had removed the whole installation, so what is there now is the run's or the user's.
bool unpack(const Fields& fields) {
    if (fields.size() < 3)
        return false;
    if (std::FILE* folders = KUtils::fopenUtf8(fields[2].c_str(), "r")) {
        std::string line;
        while (ActionLog::readLine(folders, line)) {
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
                line.pop_back();
            while (!line.empty() && (line.back() == '\\' || line.back() == '/'))
                line.pop_back();
            if (isMachinePath(line.c_str()))
                InstallerFileUtils::createDirectories((line + "\\").c_str());
        }
        std::fclose(folders);
    }
    BackupFile backup;
    const bool restored = backup.openForRead(fields[1].c_str()) == 0 && restoreBackup(backup, nullptr, nullptr, true) == 0;
    backup.close();
    return restored;
}

} // namespace

void noteBeforeUninstalling(RunJournal& journal, Wini& host, const Wini& uninstaller, const UninstallBackup& backup,
                            const PStringPairArray& copies) {
    if (!journal.isKind(RunJournal::kInstallation) || journal.beginOnce({}) != 0)
        return;
    char product[512] = {};
    if (host.getProductName(product, sizeof product) == 0 && *product)
        noteKey(journal, placeOf(host.isMachineWide()), std::string(Wini::kUninstallKey) + "\\" + product);
    for (const Fields& record : records(uninstaller.parsedActionLog().registryValues)) {
        if (record.size() == 3)
            noteValue(journal, record[0], record[1], record[2]);
        else if (record.size() == 2)
            noteValue(journal, record[0], record[1], "");
    }
    noteVariables(journal, uninstaller);
    noteIniEntries(journal, uninstaller);
    for (const Fields& record : records(uninstaller.parsedActionLog().firewall)) {
        bool present = false;
        if (record.size() >= 4 && record[0] == "PORT") {
            const uint32_t protocols = parseFirewallProtocols(record[2].c_str(), nullptr);
            const auto protocol = protocols & FirewallPortRule::kTcp ? Platform::FirewallProtocol::Tcp
                                                                     : Platform::FirewallProtocol::Udp;
            Platform::isFirewallPortOpen(static_cast<int32_t>(std::strtol(record[1].c_str(), nullptr, 10)), protocol, present);
        } else if (record.size() >= 2 && record[0] == "APP") {
            Platform::isFirewallApplicationEnabled(record[1], present);
        }
        if (!present)
            continue;
        std::string joined;
        for (const std::string& field : record)
            joined += (joined.empty() ? "" : "\t") + field;
        journal.note(kFirewallRule, {joined});
    }
    for (int32_t i = 0; i < copies.count; ++i) {
        const char* path = PString::text(copies[i].first);
        const char* copy = PString::text(copies[i].second);
        if (path && copy)
            journal.note(kCopy, {path, copy});
    }
    const char* name = PString::text(backup.applicationName);
    const char* files = PString::text(backup.filesBackupPath);
    const char* folders = PString::text(backup.directoriesBackupPath);
    if (files && folders)
        journal.note(kBackup, {name ? name : "", files, folders});
}

bool restore(Wini& host, const Entries& entries) {
    bool unpacked = true;
    for (const RunJournal::Entry& entry : entries) {
        if (entry.kind == kBackup) {
            if (PConsole* sink = host.getLogSink())
                sink->print("Putting back the earlier installation \"%s\"", entry.fields.empty() ? "" : entry.fields[0].c_str());
            unpacked &= unpack(entry.fields);
        }
    }
    for (const RunJournal::Entry& entry : entries) {
        if (entry.kind == kCopy && entry.fields.size() >= 2 && isMachinePath(entry.fields[0].c_str()))
            host.copyFile(entry.fields[1].c_str(), entry.fields[0].c_str());
        else if (entry.kind == kValue)
            putValueBack(entry.fields);
        else if (entry.kind == kFirewallRule)
            putRuleBack(entry.fields);
        else if (entry.kind == kIniEntry && entry.fields.size() >= 4 && isMachinePath(entry.fields[0].c_str())) {
            const std::vector<uint8_t> bytes = bytesOf(entry.fields[3]);
            const std::string value(bytes.begin(), bytes.end());
            KUtils::writeIniValue(entry.fields[0].c_str(), entry.fields[1].c_str(), entry.fields[2].c_str(),
                                  value.c_str(), nullptr);
        }
    }
    return unpacked;
}

} // namespace EarlierInstallationJournal
