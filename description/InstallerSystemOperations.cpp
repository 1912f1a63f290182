// What the engine itself answers for the system operations: nothing is done and nothing is claimed.
// The Windows kind carries them out; the installation steps come from the actions layer.
#include "description/Installer.h"

#include <cstdio>

#include "core/InstallerTexts.h"
#include "core/SystemUtilsFiles.h"

namespace {

constexpr const char* kNotAvailable = "Not available in the installation engine without its system layer";

} // namespace

KUtils::ErrorRecord* Installer::parseInstallationLog(KUtils::ErrorRecord*& error, const char*) {
    return KUtils::makeError(error, "Installer::parseInstallationLog", -1, "%s", kNotAvailable);
}

int32_t Installer::install(InstallerUI*) {
    logMessage("ERROR: %s (install)", kNotAvailable);
    return -1;
}

int32_t Installer::createConfigFile(InstallerUI*) {
    logMessage("ERROR: %s (post-install step)", kNotAvailable);
    return -1;
}

int32_t Installer::uninstallEarlierInstallations(InstallerUI*) {
    logMessage("ERROR: %s (uninstallation of earlier installations)", kNotAvailable);
    return -1;
}

int32_t Installer::uninstall(InstallerUI*, bool) {
    logMessage("ERROR: %s (uninstall)", kNotAvailable);
    return -1;
}

int32_t Installer::revertInstallation(InstallerUI*) {
    logMessage("ERROR: %s (revert)", kNotAvailable);
    return -1;
}

int32_t Installer::revertUninstallation(InstallerUI*) {
    logMessage("ERROR: %s (revert)", kNotAvailable);
    return -1;
}

int32_t Installer::runPreUninstall(InstallerUI*) {
    logMessage("ERROR: %s (pre-uninstall step)", kNotAvailable);
    return 0;
}

int32_t Installer::uninstallWithInstaller(InstallerUI*, const char*, const char*, bool) {
    return -1;
}

bool Installer::openHelpURL() {
    return false;
}

bool Installer::isApplicationRegistered(const char*, uint32_t) {
    return false;
}

int32_t Installer::findRegisteredApplications(PStringArray*, const char*, const char*, uint32_t) {
    return 0;
}

bool Installer::uninstallApplication(const char*, uint32_t, InstallerUI*, const char*) {
    return false;
}

KUtils::ErrorRecord* Installer::registerApplication(KUtils::ErrorRecord*& error) {
    return error;
}

int32_t Installer::countMakerInstallations() {
    return 0;
}

bool Installer::unregisterApplication(const char*) {
    return false;
}

bool Installer::isAppRunning(const char*, const char*) {
    return false;
}

bool Installer::isUsbDeviceAttached(uint16_t, uint16_t) {
    return false;
}

bool Installer::stopApplication(const char*, bool, const char*) {
    return false;
}

bool Installer::setEnvironmentVariable(const char*, const char*, int32_t, PString**, InstallerUI*, uint32_t) {
    return false;
}

bool Installer::undoEnvironmentVariable(const char*, InstallerUI*) {
    return false;
}

void Installer::broadcastEnvironmentChange() {}

bool Installer::setIniValue(const char*, const char*, const char*, const char*, int32_t) {
    return false;
}

PString* Installer::writeIniEntry(const char*, const char*, const char*, const char*, int32_t) {
    return nullptr;
}

bool Installer::undoIniEntry(const char*, InstallerUI*) {
    return false;
}

bool Installer::modifyFile(const char*, const char*, PString**, InstallerUI*) {
    return false;
}

bool Installer::undoFileModification(const char*, InstallerUI*) {
    return false;
}

bool Installer::createShortcut(int32_t, const char*, const char*, const char*, const char*, const char*,
                               const char*, char*, int32_t, bool, InstallerUI*) {
    return false;
}

bool Installer::removeShortcut(const char*, InstallerUI*) {
    return false;
}

KUtils::ErrorRecord* Installer::runProgram(KUtils::ErrorRecord*& error, const char* program, const char*,
                                           uint32_t, const char*, InstallerUI*, uint32_t, PString**,
                                           const RunProgramExParams*) {
    return KUtils::makeError(error, "Installer::runProgram", -1, "%s (%s)", kNotAvailable,
                             program ? program : "");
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

bool Installer::getUninstallCommandLine(const char*, char*, int32_t) {
    return false;
}

int32_t Installer::addFirewallApplication(const char*, const char*) {
    return 2;
}

bool Installer::removeFirewallApplication(const char*) {
    return false;
}

int32_t Installer::addFirewallPort(const FirewallPortRule&) {
    return 2;
}

bool Installer::removeFirewallPort(const FirewallPortRule&) {
    return false;
}

bool Installer::undoFirewallEntry(const char*, InstallerUI*) {
    return false;
}
