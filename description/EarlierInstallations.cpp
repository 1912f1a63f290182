// What of the product, or of the products it replaces, is on the machine already: legacy applications and
// the product's own registration, the product's action log and the legacy log files and manual
// uninstallation entries of the description, and other makers' applications. The registry is asked
// through the installer's system operations.
#include "description/Installer.h"

#include <cstring>

#include "core/InstallerTexts.h"
#include "core/SystemUtilsFiles.h"
#include "core/SystemUtilsPaths.h"
#include "core/TextFunctions.h"
#include "description/ControlVariables.h"
#include "description/ExternalSearch.h"

namespace {

constexpr int32_t kProductNameSize = 512;
constexpr size_t kLegacyNameSize = 511;

// The first element at `path`, and the next one of the same name under the same parent: the repeated
// elements of a description in document order. -1 when there is none (more).
int32_t firstElement(const PXML& description, const char* path) {
    return description.findTag(path, -1, nullptr);
}

int32_t nextElement(const PXML& description, int32_t tag) {
    const PXMLTag* current = description.getTag(tag);
    return current ? description.findNextChildTag(current->parent, current->name, tag) : -1;
}

} // namespace

ExternalSearch readExternalSearch(const char* details) {
    ExternalSearch search;
    PStringArray options(8);
    if (details)
        KUtils::splitInto(details, ';', options, 0);
    for (PString* option : options) {
        const char* text = PString::text(option);
        if (!text || !*text)
            continue;
        if (std::strcmp(text, "substring") == 0)
            search.substring = true;
        else if (std::strcmp(text, "x86") == 0)
            search.flags = kExternalSearchFlags32;
    }
    return search;
}

int32_t Installer::detectLegacyApplications(bool uninstallMode) {
    if (earlierInstallationsUninstalled_)
        return -1;
    if (uninstallMode)
        return 0;
    previousInstallationState_ = 0;
    legacyInstallationCount_ = 0;
    constexpr const char* legacyPath = "/TarvoGroupInstallation/ProductDesc/LegacyApplication";
    for (int32_t tag = firstElement(description_, legacyPath); tag >= 0;
         tag = nextElement(description_, tag)) {
        const char* text = description_.getTag(tag)->text;
        if (!text || !*text)
            continue;
        char name[kLegacyNameSize + 1];
        copyStringN(name, text, sizeof name);
        if (!isApplicationRegistered(name, 0))
            continue;
        ++legacyInstallationCount_;
        logMessage("Found installed legacy app: \"%s\"", name);
    }
    char productName[kProductNameSize];
    if (getProductName(productName, sizeof productName) != 0)
        return -1;
    if (isApplicationRegistered(productName, 0))
        previousInstallationState_ = 1;
    if (legacyInstallationCount_ >= 1)
        variables_.setValue(controlVariableNames_[kControlLegacyInstallation], "1");
    if (previousInstallationState_ != 0)
        variables_.setValue(controlVariableNames_[kControlPreviousInstallation], "1");
    return previousInstallationState_ == 1 ? 1 : 0;
}

namespace {

// The element's text expanded into `path` and its separators normalised; false when the expansion fails or
// does not fit, or no file is there.
bool expandExistingPath(const VariableManager& variables, const char* text,
                        char (&path)[Installer::kPathSize]) {
    path[0] = '\0';
    const int32_t expanded = variables.expandExpression(text, path, sizeof path, false);
    if (expanded < 1 || expanded > static_cast<int32_t>(sizeof path))
        return false;
    KUtils::setPathSeparators(path, '\\');
    return KUtils::fileExists(path);
}

void addEarlierInstallation(GrowableArray<EarlierInstallation>& list, const char* applicationName,
                            const char* logPath, int32_t kind) {
    if (!list.setCount(list.count + 1))
        return;
    EarlierInstallation& item = list[list.count - 1];
    PString::assign(item.applicationName, applicationName);
    PString::assign(item.logPath, logPath);
    item.kind = kind;
}

} // namespace

int32_t Installer::detectPreviousInstallation(bool uninstallMode) {
    if (uninstallMode)
        return 0;
    earlierInstallations_.destroyItems();
    char path[kPathSize];
    if (previousInstallationState_ != 1) {
        const int32_t logFile = description_.findTag(
            "/TarvoGroupInstallation/Installation/Uninstall/InstallLogFile", -1, nullptr);
        if (logFile < 0) {
            logMessage("ERROR: Installation does not have specified uninstall log file!");
        } else if (expandExistingPath(variables_, description_.getTag(logFile)->text, path)) {
            previousInstallationState_ = 2;
            char productName[kProductNameSize];
            if (getProductName(productName, sizeof productName) != 0)
                productName[0] = '\0';
            addEarlierInstallation(earlierInstallations_, productName, path, 0);
            logMessage(
                "WARNING: Previous installation log detected with no previous installation in registry (%s)",
                path);
        }
    }

    earlierInstallationCount_ = 0;
    constexpr const char* logFilePath = "/TarvoGroupInstallation/Installation/Uninstall/LegacyInstallLogFile";
    for (int32_t tag = firstElement(description_, logFilePath); tag >= 0;
         tag = nextElement(description_, tag)) {
        const char* applicationName = description_.getAttribute(tag, "AppName");
        if (!applicationName) {
            logMessage("WARNING: No Application name specified to a legacy application!");
            continue;
        }
        if (!expandExistingPath(variables_, description_.getTag(tag)->text, path))
            continue;
        ++earlierInstallationCount_;
        addEarlierInstallation(earlierInstallations_, applicationName, path, 0);
    }
    constexpr const char* manualPath = "/TarvoGroupInstallation/Installation/Uninstall/ManualUninstall";
    for (int32_t tag = firstElement(description_, manualPath); tag >= 0;
         tag = nextElement(description_, tag)) {
        if (variables_.evaluateCondition(description_.getAttribute(tag, "Condition")) < 1)
            continue;
        const char* label = description_.getTag(tag)->text;
        if (!label || !*label)
            continue;
        ++earlierInstallationCount_;
        addEarlierInstallation(earlierInstallations_, description_.getAttribute(tag, "AppName"), label,
                               EarlierInstallation::kManualUninstallation);
    }
    if (earlierInstallationCount_ > legacyInstallationCount_)
        logMessage(
            "WARNING: Count of legacy installation log files is more than detected from registry (%d > %d)",
            earlierInstallationCount_, legacyInstallationCount_);
    return previousInstallationState_ == 2 ? 1 : 0;
}

int32_t Installer::detectExternalLegacyApplications() {
    externalLegacyInstallationCount_ = 0;
    constexpr const char* externalPath = "/TarvoGroupInstallation/ProductDesc/ExternalLegacyApplication";
    for (int32_t tag = firstElement(description_, externalPath); tag >= 0;
         tag = nextElement(description_, tag)) {
        const char* name = description_.getTag(tag)->text;
        const ExternalSearch search = readExternalSearch(description_.getAttribute(tag, "Details"));
        if (search.substring) {
            externalLegacyInstallationCount_ += findRegisteredApplications(
                nullptr, name, description_.getAttribute(tag, "Publisher"), search.flags);
            continue;
        }
        // An element without a name names no application (a null name would stand for this product).
        if (name && *name && isApplicationRegistered(name, search.flags))
            ++externalLegacyInstallationCount_;
    }
    if (externalLegacyInstallationCount_ > 0) {
        const char* variable = controlVariableNames_[kControlExternalLegacyInstallation];
        if (*variable) {
            variables_.setValue(variable, "1");
            logMessage("Found %d external legacy installations.", externalLegacyInstallationCount_);
        } else {
            logMessage(
                "WARNING: External legacy installation variable is not specified and installations were "
                "found!");
        }
    }
    return externalLegacyInstallationCount_;
}
