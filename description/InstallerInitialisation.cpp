// Installer::initInstallation: the fixed order in which a freshly opened installer becomes a ready
// model: description, product, disk-space tracking, file sets, theme, UI configuration, dialogs, control
// and excluded variables, earlier installations, default values, and the checks that need the values.
#include "description/Installer.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/Pxml.h"
#include "core/SystemUtilsFiles.h"
#include "description/CleanupLogPath.h"
#include "description/ControlVariables.h"

void Installer::setControlVariable(int32_t role, const char* value) {
    const char* name = controlVariableNames_[role];
    if (*name)
        variables_.setValue(name, value);
}

void Installer::readTrackedVariables() {
    const int32_t info = description_.findNextTagByName("DiskSpaceInfo", -1);
    if (info < 0)
        return;
    for (int32_t track = description_.findNextChildTag(info, "Track", -1); track >= 0;
         track = description_.findNextChildTag(info, "Track", track)) {
        const char* variable = description_.tags[track].text;
        if (variable && *variable)
            diskSpace_.trackVariable(variable);
    }
}

bool Installer::shouldSearchEarlierInstallations() const {
    if (isUnpackOnly())
        return false;
    PString* check = readGlobalSettings("PreviousInstallationCheck");
    const bool skip = check && *PString::text(check) && variables_.evaluateCondition(PString::text(check)) < 1;
    PString::release(check);
    return !skip;
}

void Installer::searchEarlierInstallations() {
    const int32_t installations = countMakerInstallations();
    logMessage("TarvoGroup installations found: %d", installations);
    char count[16];
    std::snprintf(count, sizeof count, "%d", installations);
    setControlVariable(kControlInstallationsCount, count);
    if (installations >= 1 && *controlVariableNames_[kControlCleanupLogFile]) {
        PString* cleanupLog = getCleanupLogPath();
        if (PString::text(cleanupLog) && KUtils::fileExists(PString::text(cleanupLog)))
            setControlVariable(kControlCleanupLogFile, PString::text(cleanupLog));
        PString::release(cleanupLog);
    }

    logMessage("Checking for previous and legacy installations for this product");
    detectLegacyApplications(isUninstallMode());
    if (previousInstallationState_ == 0 && legacyInstallationCount_ < 1)
        return;
    setControlVariable(kControlShouldUninstall, "1");
    if (previousInstallationState_ != 0) {
        logMessage("Initializing previous install's variable values from log");
        KUtils::ErrorRecord* error = nullptr;
        if (initValuesFromLogWrapper(error))
            logMessage("ERROR: %s", KUtils::getErrorString(error).c_str());
        KUtils::releaseError(error);
    }
}

void Installer::checkEarlierInstallations() {
    detectPreviousInstallation(isUninstallMode());
    if (legacyInstallationCount_ > 0 || earlierInstallationCount_ > 0)
        setControlVariable(kControlLegacyInstallation, "1");
    if (previousInstallationState_ != 0) {
        const char state[2] = {static_cast<char>('0' + previousInstallationState_ % 10), '\0'};
        setControlVariable(kControlPreviousInstallation, state);
        setControlVariable(kControlShouldUninstall, "1");
    }
    detectExternalLegacyApplications();
}

int32_t Installer::initInstallation() {
    KUtils::ErrorRecord* error = nullptr;
    if (unpackAndParseXML(error)) {
        logMessage("ERROR: Failed parsing the XML installation file: %s", KUtils::getErrorString(error).c_str());
        const int32_t code = KUtils::getErrorCode(error, 0);
        KUtils::releaseError(error);
        return code;
    }
    if (isUninstallMode()) {
        logMessage("Reading previous installation variables");
        if (initValuesFromLogFile(error)) {
            logMessage("%s", KUtils::getErrorString(error).c_str());
            KUtils::releaseError(error);
            return -1;
        }
    }

    logMessage("Getting product description");
    if (readProductDesc() != 0)
        return -1;
    logMessage("Getting information about the disk space evaluation");
    readTrackedVariables();
    logMessage("Getting file sets");
    if (readFileSets() != 0)
        return -1;
    if (initDialogModel() != 0)
        return -1;

    logMessage("Getting control variables names");
    if (readControlVariables())
        logMessage("WARNING: There are no control variable names provided in the installation xml!");
    readExcludedVariables();
    initColourTheme();

    const bool search = shouldSearchEarlierInstallations();
    if (search)
        searchEarlierInstallations();

    logMessage("Initializing default values");
    if (initDefaultValues() != 0) {
        logMessage("ERROR: Parsing XML Default values (This may indicate wrong configuration file format)");
        return -1;
    }
    if (search)
        checkEarlierInstallations();
    return 0;
}
