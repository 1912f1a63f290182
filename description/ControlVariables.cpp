// The control-variable names (InstallerControlVariables) and the variables kept out of the action log
// and the configuration file (InstallerExcludeVariables, the control variables, secret fields).
#include "description/ControlVariables.h"

#include <cstring>

#include "core/Pxml.h"
#include "description/DescriptionAttributes.h"
#include "description/DialogRecord.h"
#include "description/FieldRecord.h"
#include "description/Installer.h"

namespace {

// When a missing tag is worth a warning.
enum class MissingTagReport { Always, WithLegacyApplication, WithExternalLegacyApplication, WithCleanup, WithDownload };

struct ControlVariableRole {
    const char* tag;
    MissingTagReport report;
};

// In role order, from kControlPreviousInstallation on.
constexpr ControlVariableRole kRoles[] = {
    {"PreviousInstallation", MissingTagReport::Always},
    {"LegacyInstallation", MissingTagReport::WithLegacyApplication},
    {"ShouldUninstall", MissingTagReport::Always},
    {"CustomizeSettings", MissingTagReport::Always},
    {"ProgressDetails", MissingTagReport::Always},
    {"InstallError", MissingTagReport::Always},
    {"UninstallError", MissingTagReport::Always},
    {"DlgCondition", MissingTagReport::Always},
    {"ExternalLegacyInstallation", MissingTagReport::WithExternalLegacyApplication},
    {"InstallationsCount", MissingTagReport::WithCleanup},
    {"CleanupLogFile", MissingTagReport::WithCleanup},
    {"MtllibDldStatus", MissingTagReport::WithDownload},
    {"MtllibDldDir", MissingTagReport::WithDownload},
};
static_assert(sizeof kRoles / sizeof kRoles[0] == kLastControlVariable - kFirstControlVariable + 1);

// The control variables that never go where the kinds say, whenever the description names them.
struct ExcludedRole {
    int32_t role;
    uint32_t kinds;
};
constexpr uint32_t kBothKinds = kExcludeFromActionLog | kExcludeFromConfigFile;
constexpr ExcludedRole kExcludedRoles[] = {
    {kControlPreviousInstallation, kExcludeFromConfigFile},
    {kControlLegacyInstallation, kExcludeFromConfigFile},
    {kControlProgressDetails, kBothKinds},
    {kControlInstallError, kExcludeFromConfigFile},
    {kControlUninstallError, kExcludeFromConfigFile},
    {kControlCustomizeSettings, kBothKinds},
    {kControlDlgCondition, kBothKinds},
    {kControlExternalLegacyInstallation, kExcludeFromConfigFile},
    {kControlInstallationsCount, kBothKinds},
};

bool shouldReportMissing(const PXML& document, MissingTagReport report) {
    switch (report) {
    case MissingTagReport::Always:
        return true;
    case MissingTagReport::WithLegacyApplication:
        return document.findTag("/TarvoGroupInstallation/ProductDesc/LegacyApplication", -1, nullptr) >= 0;
    case MissingTagReport::WithExternalLegacyApplication:
        return document.findTag("/TarvoGroupInstallation/ProductDesc/ExternalLegacyApplication", -1, nullptr) >= 0;
    case MissingTagReport::WithCleanup:
        return document.findNextTagByName("InstallationCleanup", -1) >= 0;
    case MissingTagReport::WithDownload:
        return document.findNextTagByName("MtllibDownload", -1) >= 0;
    }
    return true;
}

// The kinds of an ExcludeFrom list: "log", "config", "all" (which ends the list); case ignored.
uint32_t parseExcludeFrom(const char* list) {
    if (!list)
        return kBothKinds;
    uint32_t kinds = 0;
    const char* word = list;
    for (;;) {
        const char* end = std::strchr(word, ';');
        const size_t length = end ? static_cast<size_t>(end - word) : std::strlen(word);
        char item[16] = {};
        if (length < sizeof item) {
            std::memcpy(item, word, length);
            if (equalsNoCase(item, "log")) {
                kinds |= kExcludeFromActionLog;
            } else if (equalsNoCase(item, "config")) {
                kinds |= kExcludeFromConfigFile;
            } else if (equalsNoCase(item, "all")) {
                return kinds | kBothKinds;
            }
        }
        if (!end)
            return kinds;
        word = end + 1;
    }
}

// Every variable that a password field of the dialogs (or of their sub-dialogs) binds: a secret, kept
// out of the action log and the configuration file and never listed in the clear.
void excludeSecretFields(Installer& installer, const GrowableArray<DialogRecord>& dialogs) {
    for (const DialogRecord& dialog : dialogs) {
        for (const FieldRecord& field : dialog.fields) {
            if (field.type == kFieldPassword && field.variable[0])
                installer.addExcludedVariable(field.variable, kBothKinds | kExcludedSecret);
        }
        excludeSecretFields(installer, dialog.subDialogs);
    }
}

} // namespace

const char* controlVariableTag(int32_t role) {
    if (role < kFirstControlVariable || role > kLastControlVariable)
        return nullptr;
    return kRoles[role - kFirstControlVariable].tag;
}

bool Installer::readControlVariables() {
    for (auto& name : controlVariableNames_)
        name[0] = '\0';
    const int32_t element = description_.findTag("TarvoGroupInstallation/InstallerControlVariables", -1, nullptr);
    if (element < 0)
        return true;
    for (int32_t role = kFirstControlVariable; role <= kLastControlVariable; ++role) {
        const ControlVariableRole& entry = kRoles[role - kFirstControlVariable];
        const int32_t tag = description_.findNextChildTag(element, entry.tag, -1);
        if (tag < 0) {
            if (shouldReportMissing(description_, entry.report))
                logMessage("WARNING: Missing control variable specifier in the installation template. (tag %s)",
                           entry.tag);
            continue;
        }
        const char* text = description_.tags[tag].text;
        if (!text || !*text) {
            logMessage("WARNING: Missing tag data for variable specifier in the installation template. (tag %s)",
                       entry.tag);
            continue;
        }
        copyText(controlVariableNames_[role], sizeof controlVariableNames_[role], text);
    }
    return false;
}

void Installer::addExcludedVariable(const char* name, uint32_t kinds) {
    if (!name || !*name || !excludedVariables_.setCount(excludedVariables_.count + 1))
        return;
    ExcludedVariable& entry = excludedVariables_[excludedVariables_.count - 1];
    PString::assign(entry.name, name);
    entry.kinds = kinds;
}

void Installer::readExcludedVariables() {
    excludedVariables_.setCount(0);
    for (const ExcludedRole& excluded : kExcludedRoles) {
        if (controlVariableNames_[excluded.role][0])
            addExcludedVariable(controlVariableNames_[excluded.role], excluded.kinds);
    }
    excludeSecretFields(*this, dialogs_);
    const int32_t element = description_.findNextTagByName("InstallerExcludeVariables", -1);
    if (element < 0)
        return;
    PIntArray children(16);
    description_.getChildTags(element, children);
    for (int32_t child : children) {
        const char* name = description_.tags[child].text;
        if (name && *name)
            addExcludedVariable(name, parseExcludeFrom(description_.getAttribute(child, "ExcludeFrom")));
    }
}

bool Installer::isSecretVariable(const char* name) const {
    if (!name)
        return false;
    for (const ExcludedVariable& excluded : excludedVariables_) {
        const char* excludedName = PString::text(excluded.name);
        if ((excluded.kinds & kExcludedSecret) != 0 && excludedName && std::strcmp(excludedName, name) == 0)
            return true;
    }
    return false;
}
