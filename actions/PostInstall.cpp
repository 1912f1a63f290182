// The steps around an installation's end and an uninstallation's start: the post-installation step
// (PostInstall programs, the logged variables brought up to date, config.xml beside the installer on a
// console run) and the PreUninstall programs.
#include "actions/windows/Wini.h"

#include <string>

#include "actions/ActionLog.h"
#include "core/Exceptions.h"
#include "core/InstallerPath.h"
#include "description/InstallerUI.h"
#include "platform/HostAccess.h"

namespace {

constexpr const char* kPostInstallTag = "PostInstall";
constexpr const char* kPreUninstallTag = "PreUninstall";
constexpr const char* kConfigFileName = "config.xml";

std::string folderOf(const char* path) {
    const std::string text = path ? path : "";
    const size_t separator = text.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : text.substr(0, separator + 1);
}

} // namespace

std::string Wini::getInstallerDir() const {
    const std::string own = folderOf(installerFilePath_);
    return own.empty() ? folderOf(getInstallerPath()) : own;
}

int32_t Wini::createConfigFile(InstallerUI* ui) {
    if (configFileCreated_)
        return 0;
    configFileCreated_ = 1;
    runFiles(ui, kPostInstallTag);
    try {
        ActionLog::rewriteLogVariables(*this);
    } catch (const GenericError& failure) {
        logMessage("%s", failure.getMessage());
    }
    char configFile[kPathSize] = {};
    getConfigFilePath(configFile, sizeof configFile);
    if (guiMode_ || *configFile)
        return 0;
    PString* condition = readGlobalSettings("CreateConfigFile");
    const bool suppressed = PString::text(condition) && *PString::text(condition) &&
                            variables_.evaluateCondition(PString::text(condition)) == 0;
    PString::release(condition);
    if (suppressed)
        return 0;
    const std::string path = (getInstallerDir() + kConfigFileName).substr(0, kPathSize - 1);
    // The installer's own folder is the person's choice, as a path of the command line is: this one file
    // may be written there even when it lies outside the machine.
    if (const uint32_t code = Platform::allowHostFile(path))
        logMessage("WARNING: The installer may not write %s (error %u)", path.c_str(), code);
    std::string reason;
    const int32_t written = writeConfigFile(path.c_str(), &reason);
    if (written != 0) {
        const std::string line = "The installer could not create configuration file! (" + path + ": " +
                                 (reason.empty() ? "error " + std::to_string(written) : reason) + ")";
        logMessage("WARNING: %s", line.c_str());
        // A message, so that a quiet run tells it too.
        if (ui)
            ui->showMessage(line.c_str(), nullptr, 1, 0);
        return 0;
    }
    if (!ui)
        return 0;
    std::string line = "Successfully created configuration file:\n\t\"" + path + "\"";
    ui->appendRunningText(line.c_str(), false);
    ui->appendRunningText("You can use the file to automatically install the same product on different machine "
                          "with the same settings, by running the installer with the following arguments:",
                          false);
    line = " -configFile=\"" + path + "\" {-ignoreErrors=1}";
    ui->appendRunningText(line.c_str(), true);
    return 0;
}

int32_t Wini::runPreUninstall(InstallerUI* ui) {
    if (uninstallDone_)
        return 0;
    uninstallDone_ = 1;
    if (preUninstallDone_)
        return 0;
    preUninstallDone_ = 1;
    runFiles(ui, kPreUninstallTag);
    return 0;
}
