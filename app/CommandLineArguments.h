// CommandLineArguments: the options application control understands, filled once at start-up from the
// tokenised command line and then from the executable's static override block, and read by the rest of
// the run. initDebug decides the debug level and opens the debug log first; initArguments then applies
// every parameter in command-line order. Names are compared without regard to case; a name the table
// does not know (debug, VARIABLE_..., anything else) is accepted here and read elsewhere.
//
//   CommandLineArguments arguments;
//   if (arguments.initDebug(error, parameters, &log)) ...      // the log is open even then
//   if (arguments.initArguments(error, parameters, &log)) ...  // code: the 1-based bad parameter
//
// Text values of path options are kept as the machine takes them (app/CommandLinePaths.h): host paths on
// drive Z:, relative ones from the folder the installer was started in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/ErrorChain.h"

class CmdParamList;
class CmdParamPair;
class PConsole;

struct CommandLineArguments {
    static constexpr size_t kTextSize = 1560;  // at most 1559 characters of a value are kept
    static constexpr int32_t kUnset = -1;      // gui and quiet before commonMain resolves them
    static constexpr int32_t kMaxDebugLevel = 4;

    char binFile[kTextSize] = {};
    uint8_t hasBinFile = 0;
    char fileTreeDir[kTextSize] = {};
    uint8_t hasFileTree = 0;
    char configFile[kTextSize] = {};
    uint8_t hasConfigFile = 0;
    char uninstallLog[kTextSize] = {};
    uint8_t isUninstall = 0;
    char uninstallApp[kTextSize] = {};
    uint8_t hasUninstallApp = 0;
    char unpackDir[kTextSize] = {};
    uint8_t hasUnpackDir = 0;
    int32_t debugLevel = 0;
    int32_t gui = kUnset;
    int32_t autoMode = 0;
    int32_t quiet = kUnset;
    int32_t child = 0;
    int32_t testRun = 0;
    int32_t help = 0;
    int32_t binaryOffset = 0;
    int32_t backup = 1;
    int32_t ignoreErrors = 0;

    // 1 when the parameter is accepted (also for a name the table does not know), 0 when its value is
    // invalid. A later occurrence of an option overwrites an earlier one.
    int applyOption(const CmdParamPair& parameter);

    // Applies every parameter (all of them, even after an invalid one: one record per invalid parameter,
    // code its 1-based position, latest first), then, when the command line was sound, the rules of the
    // static override block (code -1 when the block cannot be read, -2 for an option a rule yields with an
    // invalid value). Returns `error`.
    KUtils::ErrorRecord* initArguments(KUtils::ErrorRecord*& error, const CmdParamList& parameters, PConsole* log);

    // The debug level from the first "debug" parameter and TARVO_INSTALLER_DEBUG, and the debug log
    // opened on `log` at that level. A debug value that is not an integer gives code = its 1-based
    // position; the level is then 1 (or the environment's) and the log is still opened. Returns `error`.
    KUtils::ErrorRecord* initDebug(KUtils::ErrorRecord*& error, const CmdParamList& parameters, PConsole* log);
};
