// Small records the Installer keeps besides its description model: the error list of a running
// installation, the earlier installations found on the machine, the backups made while uninstalling
// them, the variables kept out of the action log or the configuration file, and the action log of an
// earlier run split into its record kinds.
#pragma once

#include <cstdint>

#include "core/GrowableArray.h"
#include "core/PString.h"

// One message of a failed action, cut to 1,559 characters.
struct ErrorText {
    char text[1560] = {};
};
using ErrorTextList = GrowableArray<ErrorText>;

// Appends a copy of the text, cut to 1,559 bytes; a null text (or no memory) adds nothing.
void addErrorText(ErrorTextList& list, const char* text);

// An earlier installation of the product or of a legacy application.
struct EarlierInstallation {
    static constexpr int32_t kManualUninstallation = 1; // bit of `kind`

    PString* applicationName = nullptr;
    PString* logPath = nullptr; // the action log, or a label for a manual uninstallation
    int32_t kind = 0;

    EarlierInstallation() = default;
    EarlierInstallation(const EarlierInstallation& other);
    EarlierInstallation& operator=(const EarlierInstallation& other);
    ~EarlierInstallation();
};

// The backups of files and directories made while an earlier installation was uninstalled.
struct UninstallBackup {
    PString* applicationName = nullptr;
    PString* filesBackupPath = nullptr;
    PString* directoriesBackupPath = nullptr;

    UninstallBackup() = default;
    UninstallBackup(const UninstallBackup& other);
    UninstallBackup& operator=(const UninstallBackup& other);
    ~UninstallBackup();
};

// Bits of ExcludedVariable::kinds.
inline constexpr uint32_t kExcludeFromActionLog = 1;
inline constexpr uint32_t kExcludeFromConfigFile = 2;

struct ExcludedVariable {
    PString* name = nullptr;
    uint32_t kinds = 0;

    ExcludedVariable() = default;
    ExcludedVariable(const ExcludedVariable& other);
    ExcludedVariable& operator=(const ExcludedVariable& other);
    ~ExcludedVariable();
};

// The action log of an earlier installation as its reader leaves it: the path of the installed copy of
// the description (the log's first line), the backup path (second line) and the records sorted by kind.
struct ParsedInstallationLog {
    PString* descriptionPath = nullptr;
    PString* backupPath = nullptr;
    PStringArray modifyFile{100};
    PStringArray directories{100};
    PStringArray files{100};
    PStringArray environment{100};
    PStringArray ini{100};
    PStringArray shortcuts{100};
    PStringArray firewall{100};
    PStringArray variables{100};
    PStringArray registryKeys{100};
    PStringArray registryValues{100};
    uint8_t parsed = 0; // set once a log is parsed: the run uninstalls
    int32_t parserValue = 0;

    ParsedInstallationLog() = default;
    ParsedInstallationLog(const ParsedInstallationLog&) = delete;
    ParsedInstallationLog& operator=(const ParsedInstallationLog&) = delete;
    ~ParsedInstallationLog();

    // Drops everything read; `parsed` becomes 0.
    void clear();
};
