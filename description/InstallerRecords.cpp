#include "description/InstallerRecords.h"

#include <cstdio>

EarlierInstallation::EarlierInstallation(const EarlierInstallation& other) {
    *this = other;
}

EarlierInstallation& EarlierInstallation::operator=(const EarlierInstallation& other) {
    if (this != &other) {
        PString::copyHandle(applicationName, other.applicationName);
        PString::copyHandle(logPath, other.logPath);
        kind = other.kind;
    }
    return *this;
}

EarlierInstallation::~EarlierInstallation() {
    PString::release(applicationName);
    PString::release(logPath);
}

UninstallBackup::UninstallBackup(const UninstallBackup& other) {
    *this = other;
}

UninstallBackup& UninstallBackup::operator=(const UninstallBackup& other) {
    if (this != &other) {
        PString::copyHandle(applicationName, other.applicationName);
        PString::copyHandle(filesBackupPath, other.filesBackupPath);
        PString::copyHandle(directoriesBackupPath, other.directoriesBackupPath);
    }
    return *this;
}

UninstallBackup::~UninstallBackup() {
    PString::release(applicationName);
    PString::release(filesBackupPath);
    PString::release(directoriesBackupPath);
}

ExcludedVariable::ExcludedVariable(const ExcludedVariable& other) {
    *this = other;
}

ExcludedVariable& ExcludedVariable::operator=(const ExcludedVariable& other) {
    if (this != &other) {
        PString::copyHandle(name, other.name);
        kinds = other.kinds;
    }
    return *this;
}

ExcludedVariable::~ExcludedVariable() {
    PString::release(name);
}

ParsedInstallationLog::~ParsedInstallationLog() {
    clear();
}

void addErrorText(ErrorTextList& list, const char* text) {
    if (!text || !list.setCount(list.count + 1))
        return;
    std::snprintf(list[list.count - 1].text, sizeof(ErrorText::text), "%s", text);
}

void ParsedInstallationLog::clear() {
    PString::release(descriptionPath);
    PString::release(backupPath);
    for (PStringArray* list : {&modifyFile, &directories, &files, &environment, &ini, &shortcuts, &firewall,
                               &variables, &registryKeys, &registryValues})
        list->destroyItems();
    parsed = 0;
    parserValue = 0;
}
