// The action log: the text file in which an installation records every change it makes to the machine,
// so that the uninstallation and the revert can undo them, together with the values of the
// installation's variables. Line 1 is the path of the installed copy of the description, line 2 the
// path of the backup file, then "NUMVARS", TAB, n and n lines "VAR", TAB, name, TAB, value, then one
// record a line: the kind (FILE, DIR, REGKEY, REGVAL, ENV, INI, MODIFYFILE, SHORTCUT, FIREWALL) and its
// fields, separated by TAB. Every line ends with CR LF; texts are UTF-8, neither quoted nor escaped.
//
// This unit writes the log through the installer's action-log sink (a PConsole whose prefix flags are
// 0) and rewrites its variable section; ActionLogReader.h reads it back.
//
//   actionLog.open(error, temporaryLogPath, 0);
//   actionLog.prefixFlags = 0;
//   ActionLog::writeHeader(error, actionLog, descriptionPath, backupPath);
//   ActionLog::writeLogVariables(installer, actionLog);
//   ActionLog::writeRecord(error, actionLog, ActionLog::kFile, {"OVER", "C:\\App\\app.exe"});
//
// A field never holds a TAB, CR or LF, and a line never passes what readers read at once: the writer
// refuses such a record rather than let a text change what the uninstallation reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/ErrorChain.h"

class Installer;
class PConsole;

namespace ActionLog {

// Record kinds, in the order in which readers test them (MODIFYFILE before FILE).
inline constexpr const char* kModifyFile = "MODIFYFILE";
inline constexpr const char* kDirectory = "DIR";
inline constexpr const char* kFile = "FILE";
inline constexpr const char* kEnvironment = "ENV";
inline constexpr const char* kIni = "INI";
inline constexpr const char* kShortcut = "SHORTCUT";
inline constexpr const char* kFirewall = "FIREWALL";
inline constexpr const char* kVariable = "VAR";
inline constexpr const char* kRegistryKey = "REGKEY";
inline constexpr const char* kRegistryValue = "REGVAL";
inline constexpr const char* kVariableCount = "NUMVARS";

// Readers read a line into this many bytes; a line with its CR LF must fit below it.
inline constexpr size_t kLineBufferSize = 2604;
inline constexpr size_t kMaxLineLength = kLineBufferSize - 1;
inline constexpr size_t kMaxNameLength = 1023;
inline constexpr size_t kMaxValueLength = 1559;

// The name of the file that the rewrite builds beside the log.
inline constexpr const char* kRewriteFileName = "templog.log";

// Modes of openSink: a new log (the installation), or appending to the final one (actions that run
// while no installation has the log open).
inline constexpr uint32_t kOpenNew = 0;
inline constexpr uint32_t kOpenAppend = 1;

// Opens the installer's action-log sink on `path` and turns its line prefixes off, so that the file
// receives exactly the records. Returns the open's chain.
KUtils::ErrorRecord* openSink(KUtils::ErrorRecord*& error, PConsole& sink, const char* path, uint32_t mode);

// True for a text that may stand in one field: no TAB, CR or LF.
bool isFieldText(const char* text);

// One record: the kind and the fields joined by TAB, then CR LF. Only the last field may be empty.
// Nothing is written, and the chain (source "ActionLog::writeRecord", code -1) says why, for a null kind
// or field, a field with a TAB, CR or LF, an empty field before the last or a line that is too long; the
// chain also tells when the sink could not write the line (then the change it records must be undone,
// or the uninstallation would never learn of it).
KUtils::ErrorRecord* writeRecord(KUtils::ErrorRecord*& error, PConsole& sink, const char* kind,
                                 const char* const* fields, size_t fieldCount);
inline KUtils::ErrorRecord* writeRecord(KUtils::ErrorRecord*& error, PConsole& sink, const char* kind,
                                        std::initializer_list<const char*> fields) {
    return writeRecord(error, sink, kind, fields.begin(), fields.size());
}

// Lines 1 and 2. Refuses (source "ActionLog::writeHeader", nothing written) a null path or one that holds
// a CR or LF or is too long for a line.
KUtils::ErrorRecord* writeHeader(KUtils::ErrorRecord*& error, PConsole& sink, const char* descriptionPath,
                                 const char* backupPath);

// True for a variable that the action log carries: not excluded from it and not a secret.
bool isLoggedVariable(const Installer& installer, const char* name);

// The variables that the variable section carries, in the table's order. A variable whose name or
// value holds a TAB, CR or LF cannot be read back as written and is left out.
struct LoggedVariable {
    std::string name;
    std::string value;
};
std::vector<LoggedVariable> loggedVariables(Installer& installer);

// The variable section: "NUMVARS", TAB, n, then the n loggedVariables. Always 0.
int32_t writeLogVariables(Installer& installer, PConsole& sink);

// Replaces the variable section of the installation's finished action log (getInstallLogFile) by the
// current values: the new log is built as "templog.log" beside it and put in its place at the end; on
// failure the log stays as it was and nothing is left behind. Throws InstallerError: "ERROR: Obtaining
// install actionlog filename", "ERROR: Opening action file (%s)", "ERROR: Creating temp file for new
// log (%s)", "ERROR: No variables in action file", "ERROR: Writing new action file (%s)".
void rewriteLogVariables(Installer& installer);

// The one line reader of the action log and of the files written beside it (KUtils::readWholeLine): the
// next line whole, however long, with its line end; false at the end of the file with nothing read.
bool readLine(std::FILE* file, std::string& line);

// The field text of a record: what follows its kind and the run of TABs after it (the end of the line
// when it has no TAB).
const char* recordFieldText(const char* line);

} // namespace ActionLog
