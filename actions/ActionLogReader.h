// Reading an action log back (its format: ActionLog.h): as a whole into the per-kind lists of a
// ParsedInstallationLog that the uninstallation, the revert and the detection of earlier installations
// walk; its VAR lines into the variable store; and one named variable straight from the file. The
// Windows installer's parseInstallationLog, initValuesFromLogFile, initValuesFromLogWrapper and
// parseLogVariables are these operations on its own members.
//
//   ParsedActionLog log;
//   KUtils::ErrorRecord* error = nullptr;
//   if (!ActionLogReader::parseInstallationLog(error, path, log, sink))
//       ActionLogReader::initValuesFromLogFile(error, log, variables);
//
// Every line is read whole, however long (ActionLog::readLine), and trimmed at both ends.
#pragma once

#include <cstdint>

#include "core/ErrorChain.h"
#include "description/InstallerRecords.h"

class Installer;
class PConsole;
class VariableManager;

// The name the reader's documents give the parsed form.
using ParsedActionLog = ParsedInstallationLog;

namespace ActionLogReader {

// Fills `log` from the file: line 1 the description path, line 2 the backup path, every further line
// that begins with a kind word in its kind's list (NUMVARS and empty lines are skipped); then `parsed`
// is 1 and parserValue the number of stored lines. "Parsing installation log" goes to `sink` (may be
// null). Errors, source "Installer::parseInstallationLog", code -1: "The path to the installation log is
// nullptr or empty", "Failed to open the uninstallation log file: %s (error: %s)"; the log is then left
// as it was.
KUtils::ErrorRecord* parseInstallationLog(KUtils::ErrorRecord*& error, const char* path, ParsedActionLog& log,
                                          PConsole* sink);

// Sets a variable for each VAR line, in log order (a line with a name only sets the empty text).
// Errors, source "Installer::initValuesFromLogFile", code -1: "ERROR: Could not initialize values from
// log file, because the log is not parsed!", "ERROR: Format error in variable format in log file (Read
// buff: %s)" (the variables of the lines before stay set).
KUtils::ErrorRecord* initValuesFromLogFile(KUtils::ErrorRecord*& error, const ParsedActionLog& log,
                                           VariableManager& variables);

// The variables of the product's earlier installation: its action log found through the uninstall
// registration of the product's full name, parsed into `log`, its variables set, `log` cleared. Errors,
// source "Installer::initValuesFromLogWrapper", code -1: "ERROR: Obtaining app name", "ERROR: Obtaining
// actionlog filename (%s)"; or the first error of the parse or the variables.
KUtils::ErrorRecord* initValuesFromLogWrapper(KUtils::ErrorRecord*& error, Installer& installer,
                                              ParsedActionLog& log);

// The value of one variable read straight from a log: the NUMVARS count, then at most that many lines;
// the first VAR line with a value whose name equals `name` wins (cut to valueSize - 1 bytes). 1 found,
// 0 otherwise (also for a missing file, count or argument).
int32_t parseLogVariables(const char* path, const char* name, char* value, int32_t valueSize);

// Reads "VAR", TAB, name, TAB, value: the number of fields read (1: a name with an empty value).
int32_t scanVariableLine(const char* line, char* name, char* value);

} // namespace ActionLogReader
