// The global settings of the description and the variables that a temporary uninstaller takes over from
// the running installation (Installation/UninstallOverrides).
#include "description/Installer.h"

#include <cstring>
#include <string>

#include "core/TextFunctions.h"
#include "description/VariableRecord.h"

namespace {

// A condition attribute gives 0: the element is skipped (an absent one holds, a faulty one counts as true).
bool conditionFails(const VariableManager& variables, const PXML& description, int32_t tag) {
    return variables.evaluateCondition(description.getAttribute(tag, "Condition")) == 0;
}

// With a non-empty AppList and an application name: whether the list names that application exactly.
bool appliesTo(const char* appList, const char* applicationName) {
    if (!appList || !*appList || !applicationName)
        return true;
    PStringArray names(8);
    KUtils::splitInto(appList, ';', names, 0);
    for (PString* name : names) {
        const char* text = PString::text(name);
        if (text && std::strcmp(text, applicationName) == 0)
            return true;
    }
    return false;
}

} // namespace

PString* Installer::readGlobalSettings(const char* name) const {
    if (!name || !*name)
        return nullptr;
    const std::string path = std::string("TarvoGroupInstallation/Installation/GlobalSettings/") + name;
    const PXMLTag* tag = description_.getTag(description_.findTag(path.c_str(), -1, nullptr));
    if (!tag || !tag->text)
        return nullptr;
    PString* text = nullptr;
    return PString::fromText(text, tag->text);
}

void Installer::applyUninstallOverrides(Installer& target, const char* applicationName) const {
    const int32_t first =
        description_.findTag("TarvoGroupInstallation/Installation/UninstallOverrides", -1, nullptr);
    if (first < 0)
        return;
    const int32_t parent = description_.getTag(first)->parent;
    for (int32_t overrides = first; overrides >= 0;
         overrides = description_.findNextChildTag(parent, "UninstallOverrides", overrides)) {
        if (conditionFails(variables_, description_, overrides))
            continue;
        PIntArray children(16);
        description_.getChildTags(overrides, children);
        for (const int32_t child : children) {
            const PXMLTag& tag = *description_.getTag(child);
            if (conditionFails(variables_, description_, child) ||
                !appliesTo(description_.getAttribute(child, "AppList"), applicationName) ||
                std::strcmp(tag.name, "Variable") != 0)
                continue;
            const char* targetName = tag.text ? tag.text : "";
            const char* sourceName = description_.getAttribute(child, "From");
            if (!sourceName)
                sourceName = targetName;
            char value[kVariableValueSize];
            const int32_t found = variables_.getValue(sourceName, value, sizeof value);
            if (found == kVariableAnswered) {
                logMessage("WARNING: Trying to override uninstall variable with a predefined one %s",
                           sourceName);
            } else if (found == kVariableNotFound) {
                logMessage("WARNING: Trying to override uninstall variable with nonexisting variable name %s",
                           sourceName);
            } else {
                target.variables_.setValue(targetName, value);
            }
        }
    }
}
