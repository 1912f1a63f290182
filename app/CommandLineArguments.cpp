/*
 * Turns the parsed parameter list into the fields of CommandLineArguments. initArguments sends
 * each given pair through applyOption, then has the override rules evaluated against the same list
 * and sends the implied pairs through applyOption as well, so both kinds obey the same value
 * checks. initDebug handles -debug separately and sets debugLevel, which decides how much
 * initArguments logs; it has to run first for that detail to appear.
 */
#include "app/CommandLineArguments.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/CommandLineOverride.h"
#include "app/CommandLinePaths.h"
#include "core/CommandLinePath.h"
#include "app/DebugLog.h"
#include "core/CmdParamList.h"
#include "core/PConsole.h"
#include "core/TextFunctions.h"
#include "description/DescriptionAttributes.h"

namespace {

// A text value, cut to the field; a path as the machine takes it (KUtils::commandLinePath).
void copyText(char (&field)[CommandLineArguments::kTextSize], const char* value, bool isPath) {
    // A null value that is no path becomes an empty text.
    const std::string path = isPath ? KUtils::commandLinePath(value) : std::string(value ? value : "");
    // One byte is kept back for the terminator, so a longer value is cut silently and the field
    // always ends in a NUL.
    const size_t length = std::min(path.size(), CommandLineArguments::kTextSize - 1);
    std::memcpy(field, path.data(), length);
    field[length] = '\0';
}

// An option whose value is optional: 1 first, then the value when one is given. 0 for a value that is no
// integer (the 1 stays).
int applyOptionalInt(int32_t& field, const CmdParamPair& parameter) {
    // So -quiet alone gives 1, while -quiet=0 gives 0.
    field = 1;
    if (!parameter.value || !*parameter.value)
        return 1;
    return KUtils::parseInt(field, parameter.value) ? 1 : 0;
}

// An option that needs an integer value.
int applyRequiredInt(int32_t& field, const CmdParamPair& parameter) {
    // A missing value is refused as well: -backup without a number returns 0, unlike the options
    // with an optional value.
    return parameter.value && *parameter.value && KUtils::parseInt(field, parameter.value) ? 1 : 0;
}

const char* textOrEmpty(const char* text) {
    return text ? text : "";
}

void logParameter(PConsole* log, const char* format, int32_t index, const CmdParamPair& parameter) {
    if (!log)
        return;
    const char* value = textOrEmpty(parameter.value);
    // The equals sign is printed only when there is a value, giving -auto but -gui=0.
    log->print(format, index, textOrEmpty(parameter.name), *value ? "=" : "", value);
}

} // namespace

// Stores one option in its field and returns 0 only for an integer value that is unusable, which
// initArguments turns into an error. Names are compared without regard to case.
int CommandLineArguments::applyOption(const CmdParamPair& parameter) {
    const char* name = parameter.name;
    if (!name)
        return 1;
    const auto is = [name](const char* option) { return equalsNoCase(name, option); };
    if (is("bin")) {
        copyText(binFile, parameter.value, true);
        hasBinFile = 1;
    } else if (is("fileTree")) {
        copyText(fileTreeDir, parameter.value, true);
        hasFileTree = 1;
    } else if (is("configFile")) {
        copyText(configFile, parameter.value, true);
        hasConfigFile = 1;
    } else if (is("uninstallApp")) {
        copyText(uninstallApp, parameter.value, false);
        hasUninstallApp = 1;
    } else if (is("log") || is("uninstall")) {
        // Either spelling switches the run to uninstalling, even with an empty value. The command
        // built by Wini::getUninstallCommand uses -uninstall together with -uninstallApp.
        copyText(uninstallLog, parameter.value, true);
        isUninstall = 1;
    } else if (is("unpackInstall")) {
        copyText(unpackDir, parameter.value, true);
        hasUnpackDir = 1;
    } else if (is("gui")) {
        return applyOptionalInt(gui, parameter);
    } else if (is("auto")) {
        autoMode = 1;
    } else if (is("quiet")) {
        return applyOptionalInt(quiet, parameter);
    } else if (is("child")) {
        child = 1;
    } else if (is("testRun")) {
        testRun = 1;
    } else if (is("help") || is("h")) {
        return applyOptionalInt(help, parameter);
    } else if (is("binaryOffset")) {
        return applyRequiredInt(binaryOffset, parameter);
    } else if (is("backup")) {
        return applyRequiredInt(backup, parameter);
    } else if (is("ignoreErrors")) {
        return applyOptionalInt(ignoreErrors, parameter);
    }
    // A name not listed above is accepted and ignored; -debug, which initDebug reads, passes
    // through here this way.
    return 1;
}

KUtils::ErrorRecord* CommandLineArguments::initArguments(KUtils::ErrorRecord*& error, const CmdParamList& parameters,
                                                         PConsole* log) {
    static constexpr const char* kSource = "CommandLineArguments::initArguments";
    if (log)
        log->print("Parsing command line arguments");
    // Drops whatever the caller's record held, so the test after the loop sees errors of this pass
    // alone.
    KUtils::releaseError(error);
    for (int32_t i = 0; i < parameters.getCount(); ++i) {
        const CmdParamPair* parameter = parameters.getPair(i);
        if (!parameter)
            continue;
        if (debugLevel >= 1) {
            if (i == 0 && log)
                log->print("Installation command line arguments (%d):", parameters.getCount());
            logParameter(log, "  [ARG %02d] -%s%s%s", i, *parameter);
        }
        if (!applyOption(*parameter)) {
            // The loop goes on after a bad value, so one run reports all of them. The code is the
            // position counted from 1; the override steps below use -1 and -2 instead.
            KUtils::pushError(error, kSource, i + 1, "Invalid value set to parameter %d (%s)", i + 1,
                              textOrEmpty(parameter->name));
        }
    }
    // Overrides are not evaluated on top of a command line that already has errors.
    if (error || !CommandLineOverride::isPresent())
        return error;

    OverrideList rules;
    KUtils::ErrorRecord* cause = nullptr;
    if (CommandLineOverride::readStaticOverrides(rules, cause)) {
        KUtils::wrapError(error, cause, kSource, -1, "Error reading command line overrides");
        return error;
    }
    GrowableArray<CmdParamPair> implied(CmdParamList::kGrowthStep);
    CommandLineOverride::evaluate(rules, implied, parameters);
    if (debugLevel >= 1 && implied.count > 0 && log)
        log->print("Evaluating command line overrides (count: %d)", implied.count);
    // Implied pairs come after the given ones, so where both set the same field the implied value
    // is the one that stays.
    for (const CmdParamPair& parameter : implied) {
        if (debugLevel >= 2 && log) {
            const char* value = textOrEmpty(parameter.value);
            log->print("  [Override]: -%s%s%s", textOrEmpty(parameter.name), *value ? "=" : "", value);
        }
        if (!applyOption(parameter)) {
            KUtils::pushError(error, kSource, -2,
                              "Invalid value set to parameter %s from override (value: %s)",
                              textOrEmpty(parameter.name), parameter.value ? parameter.value : "<null>");
        }
    }
    return error;
}

// Without -debug the level is 0, with a bare -debug it is 1, and -debug=3 gives 3. With -debug=abc
// an error is made, yet the level stays 1 and the log is still opened.
KUtils::ErrorRecord* CommandLineArguments::initDebug(KUtils::ErrorRecord*& error, const CmdParamList& parameters,
                                                     PConsole* log) {
    int32_t level = 0;
    const int index = parameters.findIndex("debug", -1);
    if (index >= 0) {
        level = 1;
        const CmdParamPair* parameter = parameters.getPair(index);
        // Parsed into a separate variable, so a failed parse cannot disturb the default level.
        int32_t value = 0;
        if (parameter && parameter->value && *parameter->value) {
            if (CmdParamList::getInt(*parameter, value))
                level = value;
            else
                KUtils::makeError(error, "CommandLineArguments::initDebug", index + 1,
                                  "Invalid value set to argument -debug parameter");
        }
    }
    // The level kept is the one openDebugLog returns, which need not be the one asked for.
    debugLevel = openDebugLog(log, level);
    return error;
}
