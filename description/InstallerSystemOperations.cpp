// What the engine itself answers for the system operations: nothing is done and nothing is claimed.
// The Windows kind carries them out; the installation steps come from the actions layer.
#include "description/Installer.h"

#include <cstdio>

#include "core/InstallerTexts.h"
#include "core/SystemUtilsFiles.h"

namespace {

constexpr const char* kNotAvailable = "Not available in the installation engine without its system layer";

} // namespace

KUtils::ErrorRecord* Installer::parseInstallationLog(KUtils::ErrorRecord*& error, const char* path) {
    (void)path;
    return KUtils::makeError(error, "Installer::parseInstallationLog", -1, "%s", kNotAvailable);
}

int32_t Installer::install(InstallerUI* ui) {
    (void)ui;
    logMessage("ERROR: %s (install)", kNotAvailable);
    return -1;
}

int32_t Installer::createConfigFile(InstallerUI* ui) {
    (void)ui;
    logMessage("ERROR: %s (post-install step)", kNotAvailable);
    return -1;
}

int32_t Installer::uninstallWithInstaller(InstallerUI* ui, const char* name, const char* logPath, bool isProduct) {
    (void)ui;
    (void)name;
    (void)logPath;
    (void)isProduct;
    return -1;
}

bool Installer::openHelpURL(const char* url) {
    (void)url;
    return false;
}

bool Installer::isApplicationRegistered(const char* name, uint32_t flags) {
    (void)name;
    (void)flags;
    return false;
}

int32_t Installer::findRegisteredApplications(PStringArray* out, const char* needle, const char* publisher,
                                              uint32_t flags) {
    (void)out;
    (void)needle;
    (void)publisher;
    (void)flags;
    return 0;
}

bool Installer::uninstallApplication(const char* name, uint32_t flags, InstallerUI* ui, const char* arguments) {
    (void)name;
    (void)flags;
    (void)ui;
    (void)arguments;
    return false;
}

KUtils::ErrorRecord* Installer::registerApplication(KUtils::ErrorRecord*& error) {
    return error;
}

int32_t Installer::countMakerInstallations() {
    return 0;
}

bool Installer::unregisterApplication(const char* name) {
    (void)name;
    return false;
}

bool Installer::isAppRunning(const char* name, const char* directory) {
    (void)name;
    (void)directory;
    return false;
}

bool Installer::isUsbDeviceAttached(const char* vendorId, const char* productId) {
    (void)vendorId;
    (void)productId;
    return false;
}

bool Installer::stopApp(const char* name, int32_t mode, uint32_t flags) {
    (void)name;
    (void)mode;
    (void)flags;
    return false;
}

bool Installer::setEnvironmentVariable(const char* name, const char* value, int32_t mode, PString** recordOut,
                                       InstallerUI* ui, uint32_t options) {
    (void)name;
    (void)value;
    (void)mode;
    (void)recordOut;
    (void)ui;
    (void)options;
    return false;
}

bool Installer::undoEnvironmentVariable(const char* fieldText, InstallerUI* ui) {
    (void)fieldText;
    (void)ui;
    return false;
}

void Installer::broadcastEnvironmentChange() {}

bool Installer::setIniValue(const char* file, const char* section, const char* key, const char* value,
                            int32_t kind) {
    (void)file;
    (void)section;
    (void)key;
    (void)value;
    (void)kind;
    return false;
}

PString* Installer::writeIniEntry(const char* file, const char* section, const char* key, const char* value,
                                  int32_t kind) {
    (void)file;
    (void)section;
    (void)key;
    (void)value;
    (void)kind;
    return nullptr;
}

bool Installer::undoIniEntry(const char* fieldText, InstallerUI* ui) {
    (void)fieldText;
    (void)ui;
    return false;
}

bool Installer::modifyFile(const char* target, const char* source, PString** recordOut, InstallerUI* ui) {
    (void)target;
    (void)source;
    (void)recordOut;
    (void)ui;
    return false;
}

bool Installer::undoFileModification(const char* fieldText, InstallerUI* ui) {
    (void)fieldText;
    (void)ui;
    return false;
}

bool Installer::createShortcut(int32_t kind, const char* path, const char* target, const char* description,
                               const char* arguments, const char* startPath, const char* iconPath, char* record,
                               int32_t recordSize, bool elevate, InstallerUI* ui) {
    (void)kind;
    (void)path;
    (void)target;
    (void)description;
    (void)arguments;
    (void)startPath;
    (void)iconPath;
    (void)record;
    (void)recordSize;
    (void)elevate;
    (void)ui;
    return false;
}

bool Installer::removeShortcut(const char* fieldText, InstallerUI* ui) {
    (void)fieldText;
    (void)ui;
    return false;
}

KUtils::ErrorRecord* Installer::runProgram(KUtils::ErrorRecord*& error, const char* program, const char* arguments,
                                           uint32_t flags, const char* workingDirectory, InstallerUI* ui,
                                           int32_t progressAmount, int32_t reserved,
                                           const RunProgramExParams* extended) {
    (void)arguments;
    (void)flags;
    (void)workingDirectory;
    (void)ui;
    (void)progressAmount;
    (void)reserved;
    (void)extended;
    return KUtils::makeError(error, "Installer::runProgram", -1, "%s (%s)", kNotAvailable, program ? program : "");
}

bool Installer::copyFile(const char* from, const char* to) {
    std::FILE* source = KUtils::fopenUtf8(from, "rb");
    if (!source)
        return false;
    std::FILE* target = KUtils::fopenUtf8(to, "wb");
    if (!target) {
        std::fclose(source);
        return false;
    }
    bool failed = false;
    char block[1024];
    for (;;) {
        const size_t got = std::fread(block, 1, sizeof block, source);
        if (got > 0 && std::fwrite(block, 1, got, target) != got) {
            failed = true;
            break;
        }
        if (got < sizeof block) {
            failed = std::ferror(source) != 0;
            break;
        }
    }
    std::fclose(source);
    if (std::fclose(target) != 0)
        failed = true;
    return !failed;
}

bool Installer::setConfigFilePath(const char* path) {
    copyStringN(configFilePath_, path ? path : "", kPathSize);
    return true;
}

bool Installer::getConfigFilePath(char* out, int32_t size) {
    copyStringN(out, configFilePath_, size);
    return true;
}

bool Installer::getUninstallCommandLine(const char* name, char* buffer, int32_t size) {
    (void)name;
    (void)buffer;
    (void)size;
    return false;
}

int32_t Installer::addFirewallApplication(const char* path, const char* ruleName) {
    (void)path;
    (void)ruleName;
    return 2;
}

bool Installer::removeFirewallApplication(const char* path) {
    (void)path;
    return false;
}

int32_t Installer::addFirewallPort(const FirewallPortRule& rule) {
    (void)rule;
    return 2;
}

bool Installer::removeFirewallPort(const FirewallPortRule& rule) {
    (void)rule;
    return false;
}

bool Installer::undoFirewallEntry(const char* fieldText, InstallerUI* ui) {
    (void)fieldText;
    (void)ui;
    return false;
}
