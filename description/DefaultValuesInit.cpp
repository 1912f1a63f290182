// The default-value step of an initialisation: the description's DefValues, the material-library
// folder, the configuration file of default values (-configFile), the VARIABLE_ arguments of the
// command line, and the list of what came out.
#include "description/Installer.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/CmdParamList.h"
#include "core/Pxml.h"
#include "description/ControlVariables.h"
#include "description/DescriptionAttributes.h"
#include "description/VariableRecord.h"

namespace {

constexpr char kOverridePrefix[] = "VARIABLE_";
constexpr size_t kOverridePrefixLength = sizeof kOverridePrefix - 1;

struct VariableOverride {
    std::string name;
    std::string value;
};

// The VARIABLE_ arguments in order of first appearance; a later one for a name replaces the value.
std::vector<VariableOverride> collectOverrides(const CmdParamList& arguments) {
    std::vector<VariableOverride> overrides;
    for (int32_t i = 0; i < arguments.getCount(); ++i) {
        const CmdParamPair* pair = arguments.getPair(i);
        if (!pair || !pair->name || std::strncmp(pair->name, kOverridePrefix, kOverridePrefixLength) != 0 ||
            !pair->name[kOverridePrefixLength])
            continue;
        const char* name = pair->name + kOverridePrefixLength;
        // "-VARIABLE_NAME" alone is a flag; "-VARIABLE_NAME=" sets the empty text.
        const char* value = pair->value && (*pair->value || pair->valueWritten) ? pair->value : "1";
        bool replaced = false;
        for (VariableOverride& known : overrides) {
            if (known.name == name) {
                known.value = value;
                replaced = true;
            }
        }
        if (!replaced)
            overrides.push_back({name, value});
    }
    return overrides;
}

} // namespace

void Installer::applyVariableOverrides() {
    if (!arguments_)
        return;
    for (const VariableOverride& entry : collectOverrides(*arguments_)) {
        const int32_t found = variables_.getValue(entry.name.c_str(), nullptr, 0);
        if (found == kVariableAnswered)
            continue;  // predefined: answered by the installer, never stored
        if (found == kVariableNotFound)
            addExcludedVariable(entry.name.c_str(), kExcludeFromActionLog | kExcludeFromConfigFile);
        variables_.setValue(entry.name.c_str(), entry.value.c_str());
    }
}

int32_t Installer::initDefaultValues() {
    const int32_t result = readDefValues(description_);

    const char* downloadDirVariable = controlVariableNames_[kControlMtllibDldDir];
    if (*downloadDirVariable && variables_.getValue(downloadDirVariable, nullptr, 0) == kVariableFoundStored) {
        KUtils::ErrorRecord* error = nullptr;
        PString* directory = nullptr;
        if (getDefaultMaterialLibraryDir(error, directory)) {
            PString* text = KUtils::getErrorText(error);
            logMessage("ERROR: failed to obtain default material library path: %s",
                       error && PString::text(text) ? PString::text(text) : "<unknown>");
            PString::release(text);
        } else if (PString::text(directory) && *PString::text(directory)) {
            variables_.setValue("MTLLIB_DOWNLOAD_DIR", PString::text(directory));
        }
        KUtils::releaseError(error);
        PString::release(directory);
    }

    if (result == 0 && !isUninstallMode() && applyConfigFile() != 0)
        return -1;

    applyVariableOverrides();
    listVariables();
    return result;
}

int32_t Installer::applyConfigFile() {
    char path[kPathSize] = {};
    if (!getConfigFilePath(path, sizeof path) || !*path)
        return 0;
    PXML configuration;
    KUtils::ErrorRecord* error = nullptr;
    if (configuration.ParseFileStrict(error, path, PXML::kAllChecks)) {
        PString* text = KUtils::getErrorText(error);
        char message[2 * kPathSize];
        std::snprintf(message, sizeof message,
                      "Error loading configuration file \"%s\" (%s). Installation can not continue.", path,
                      PString::text(text) ? PString::text(text) : "unknown");
        PString::release(text);
        KUtils::releaseError(error);
        logMessage("ERROR: %s", message);
        if (errorList_ && errorList_->setCount(errorList_->count + 1))
            copyText((*errorList_)[errorList_->count - 1].text, message);
        return -1;
    }
    readDefValues(configuration);
    return 0;
}

void Installer::listVariables() const {
    if (!logSink_ || logVerbosity_ < 2)
        return;
    auto copy = std::make_unique<VariableTable>(kVariableTableExpectedCount, kVariableTableGrowLimit,
                                                kVariableTableShrinkLimit);
    variables_.copyVariables(*copy);
    logMessage("Installation variables used (%d):", static_cast<int32_t>(copy->count));
    for (uint32_t i = 0; i < copy->capacity; ++i) {
        if (!copy->isOccupied(i))
            continue;
        const VariableRecord& record = copy->slots[i].value;
        if (isSecretVariable(record.name))
            logMessage("  [%s] = \"********\"", record.name);
        else if (!equalsNoCase(record.value, record.defaultValue))
            logMessage("  [%s] = \"%s\" (%s)", record.name, record.value, record.defaultValue);
        else
            logMessage("  [%s] = \"%s\"", record.name, record.value);
    }
}
