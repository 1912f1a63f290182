// Taking back a failed or cancelled installation: what its action log recorded is uninstalled, then the
// earlier installations that it removed first are unpacked from their uninstall backups, and the files of
// theirs that were themselves backup files are copied back.
#include "actions/windows/Wini.h"

#include "actions/Uninstallation.h"

#include "core/SystemUtilsFiles.h"

int32_t Wini::revertInstallation(InstallerUI* ui) {
    logMessage("Reverting installation!");
    int32_t result = 1;
    char logPath[kPathSize] = {};
    if (getInstallLogFile(logPath, sizeof logPath) == 0 && *logPath && KUtils::fileExists(logPath)) {
        KUtils::ErrorRecord* error = nullptr;
        if (parseInstallationLog(error, logPath)) {
            PString* text = KUtils::getErrorText(error);
            logMessage("%s", PString::text(text));
            PString::release(text);
            result = KUtils::getErrorCode(error);
            KUtils::releaseError(error);
        } else {
            logMessage("Uninstalling current installation (Revert)");
            result = uninstall(ui, false);
        }
    }
    return result | revertUninstallation(ui);
}

int32_t Wini::revertInterruptedInstallation(InstallerUI* ui, const std::string& backupPath) {
    logMessage("Reverting an interrupted installation");
    PString::assign(parsedLog_.backupPath, backupPath.c_str());
    return Uninstallation(*this, *this, *this, ui, false, Uninstallation::Kind::InterruptedInstallation).run();
}

int32_t Wini::revertUninstallation(InstallerUI* ui) {
    logMessage("Reverting uninstallation");
    const bool nothingFound =
        previousInstallationState_ == 0 && legacyInstallationCount_ < 1 && earlierInstallationCount_ < 1;
    if (nothingFound || uninstallBackups_.count == 0)
        return 0;
    logMessage("Unpacking backup of previous installation and legacy applications");
    int32_t result = 0;
    for (int32_t i = 0; i < uninstallBackups_.count; ++i) {
        if (!unpackApplicationBackup(ui, uninstallBackups_[i]))
            result = 1;
    }
    for (int32_t i = 0; i < backupPairs_.count; ++i)
        copyFile(PString::text(backupPairs_[i].second), PString::text(backupPairs_[i].first));
    return result;
}
