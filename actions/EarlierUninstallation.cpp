// Removing what the detection of earlier installations found, before (or instead of) an installation:
// the legacy applications the product replaces and the product's own registration, each uninstalled by a
// temporary installer from a copy of its action log (with a backup of its files for the product itself
// when the run asks for backups, so that a failed new installation can be reverted), the earlier
// installations known only by their log files, and the manual uninstallation steps.
#include "actions/windows/Wini.h"

#include "actions/EarlierInstallationJournal.h"
#include "actions/RunJournal.h"

#include <cstring>
#include <string>
#include <utility>

#include "core/Exceptions.h"
#include "core/InstallerTexts.h"
#include "core/InstallerFileUtils.h"
#include "core/SystemUtilsFiles.h"
#include "core/TextFunctions.h"
#include "description/ControlVariables.h"
#include "description/VariableRecord.h"

namespace {

// Removes a temporary file of the uninstallation when the step ends, however it ends.
class TemporaryFile {
public:
    // An empty path means there is nothing to delete. A method hands its file on by clearing path,
    // after which the destructor leaves the file in place. Until then the file goes on every exit,
    // including an exception.
    ~TemporaryFile() {
        if (!path.empty())
            InstallerFileUtils::removeFile(path.c_str());
    }
    std::string path;
};

// A nonzero result of getTempFileName is a failure and ends in an exception, so callers can use
// the returned path without testing it. The failure text is a format with one %s for the name;
// callers that have no name still write the %s and pass "".
std::string temporaryName(Installer& installer, const char* failure, const char* name) {
    char buffer[Installer::kPathSize] = {};
    if (installer.getTempFileName(buffer, sizeof buffer) != 0)
        throw InstallerError(failure, name);
    return buffer;
}

} // namespace

// Works in a fixed order: legacy applications, the product itself, then the installations known
// from logs or manual steps. The flag is set before anything can return or throw, so the step
// counts as done even when it was switched off or failed. Results are ORed together, so one
// nonzero result survives later successes.
int32_t Wini::uninstallEarlierInstallations(InstallerUI* ui) {
    earlierInstallationsUninstalled_ = 1;
    const char* shouldUninstall = getControlVariableName(kControlShouldUninstall);
    char value[512] = {};
    // Uninstalling has to be switched on: a control variable without a name, one that is not set,
    // or one whose number is 0 ends the step with 0 and nothing removed.
    if (!*shouldUninstall || variables_.getValue(shouldUninstall, value, sizeof value) == kVariableNotFound ||
        KUtils::strToInt(value) == 0)
        return 0;
    int32_t result = 0;
    const int32_t productDesc = description_.findTag("/TarvoGroupInstallation/ProductDesc", -1, nullptr);
    // Without a ProductDesc the index starts at -1 and the loop body never runs.
    for (int32_t legacy = productDesc < 0 ? -1 : description_.findNextChildTag(productDesc, "LegacyApplication", -1);
         legacy >= 0; legacy = description_.findNextChildTag(productDesc, "LegacyApplication", legacy)) {
        const PXMLTag* tag = description_.getTag(legacy);
        const char* condition = description_.getAttribute(legacy, "Condition");
        // A missing condition lets the element through, and only a result of 0 skips it.
        if (!tag->text || !*tag->text || (condition && variables_.evaluateCondition(condition) == 0))
            continue;
        const std::string name(tag->text, strnlen(tag->text, 511));
        if (!isApplicationRegistered(name.c_str(), 0))
            continue;
        // The registration is removed whatever number the uninstallation returned, but an
        // exception from it leaves the registration alone and also ends the whole step.
        result |= uninstallWithInstaller(ui, name.c_str(), nullptr, false);
        unregisterApplication(name.c_str());
    }
    char product[512] = {};
    if (getProductName(product, sizeof product) != 0)
        throw InstallerError("ERROR: Could not obtain Application name");
    // This is the only call that passes true for isProduct, so no other uninstallation here can
    // make a backup. The null log path makes the callee look up the action log by name.
    if (isApplicationRegistered(product, 0))
        result |= uninstallWithInstaller(ui, product, nullptr, true);

    if (previousInstallationState_ == 2 || earlierInstallationCount_ > legacyInstallationCount_) {
        for (int32_t i = 0; i < earlierInstallations_.count; ++i) {
            const EarlierInstallation& item = earlierInstallations_[i];
            const char* name = PString::text(item.applicationName);
            const char* log = PString::text(item.logPath);
            // For a manual entry logPath is handed to runFiles as its tag and is not opened here
            // as a log. The kind is tested as a bit, so other bits may be set beside it.
            if (item.kind & EarlierInstallation::kManualUninstallation) {
                logMessage("Manual uninstallation with label: %s", name ? name : "<unknown>");
                if (log)
                    result |= runFiles(ui, log);
            } else if (log && KUtils::fileExists(log)) {
                // Reached only when the log file exists; an entry whose log is gone is passed
                // over. A null name makes the call return -1, which also marks the result as
                // failed.
                result |= uninstallWithInstaller(ui, name, log, false);
                logMessage("WARNING: Uninstalling previous installation using fallback logic : %s (%s)",
                           name ? name : "", log);
            }
        }
    }
    if (result) {
        const char* variable = getControlVariableName(kControlUninstallError);
        if (*variable)
            variables_.setValue(variable, "1");
    }
    return result;
}

// Runs one uninstallation in a second Wini that takes over this one's settings, log sink and XML
// data. Returns the result of uninstall, or -1 for a null name; whatever prevents the uninstaller
// from being set up is thrown as InstallerError.
int32_t Wini::uninstallWithInstaller(InstallerUI* ui, const char* name, const char* logPath, bool isProduct) {
    if (!name)
        return -1;
    Wini uninstaller(debugLevel_, gui_, ignoreErrors_, isMachineWide());
    uninstaller.setLogSink(logSink_, logVerbosity_);
    uninstaller.appXMLData().shareFrom(appXmlData_);
    uninstaller.setGuiMode(guiMode_);
    logMessage("Uninstalling \"%s\"", name);

    char actionLog[kPathSize] = {};
    if (logPath) {
        copyStringN(actionLog, logPath, kPathSize);
        logMessage("WARNING: Running integrated uninstallation with custom install log file: \"%s\"", actionLog);
    } else if (!getUninstallCommandLine(name, actionLog, sizeof actionLog) || !*actionLog) {
        throw InstallerError("ERROR: Obtaining actionlog filename for \"%s\"", name);
    }
    // From here on the run changes the machine: its journal names the temporary files, and what the
    // earlier installation was before it is removed.
    if (runJournal_ && runJournal_->isKind(RunJournal::kInstallation))
        runJournal_->beginOnce({});
    // The uninstaller is initialised from this copy and not from the file at actionLog. The guard
    // deletes the copy when the method ends, so it lasts through the backup and the
    // uninstallation, which both come before that.
    TemporaryFile logCopy;
    logCopy.path = temporaryName(*this, "ERROR: Unable to obtain temporary file for uninstall log of %s", name);
    if (!copyFile(actionLog, logCopy.path.c_str()))
        throw InstallerError("ERROR: Unable to copy temporary log file for uninstallation of %s", name);
    KUtils::ErrorRecord* error = nullptr;
    // A non-null result means failure. The chain is released first because the exception carries
    // only its own text.
    if (uninstaller.init(error, logCopy.path.c_str(), 0, kInstalledCopy, kActionLog)) {
        KUtils::releaseError(error);
        throw InstallerError("ERROR: Unable to initialize uninstaller object");
    }
    // The uninstaller reports into this installer's own error list. Locals are destroyed in
    // reverse order, so borrowed detaches the list before the uninstaller itself is destroyed,
    // also when something below throws.
    uninstaller.setErrorList(errorList_);
    struct ErrorListRelease {
        Wini& uninstaller;
        ~ErrorListRelease() { uninstaller.setErrorList(nullptr); }
    } borrowed{uninstaller};
    uninstaller.initUninstallFromLog(logSink_);
    applyUninstallOverrides(uninstaller, name);

    const bool backupRequested = (initFlags_ & kBackupOnUninstall) != 0 && isProduct;
    if (!backupRequested) {
        logMessage("Skipping creation of uninstall backup file for \"%s\"", name);
    } else {
        // Must come before uninstall, while the installed files are still there to be copied. It
        // returns nothing: a failed backup is logged and the uninstallation goes ahead.
        backUpBeforeUninstalling(uninstaller, ui, logCopy.path);
    }
    const int32_t result = uninstaller.uninstall(ui, backupRequested);
    uninstaller.shutdown();
    return result;
}

void Wini::backUpBeforeUninstalling(Wini& uninstaller, InstallerUI* ui, const std::string& actionLog) {
    // The copies the backup step makes of backup files are named in the run's journal too.
    uninstaller.setRunJournal(runJournal_);
    // The journal is lent for this method only, so it is already detached again when the caller
    // starts uninstall.
    struct JournalRelease {
        Wini& uninstaller;
        ~JournalRelease() { uninstaller.setRunJournal(nullptr); }
    } lent{uninstaller};
    // Both guards own their files until the paths are stored in uninstallBackups_. A failed backup
    // or a failed growth of the list returns earlier and so deletes both files.
    TemporaryFile files;
    TemporaryFile directories;
    files.path = temporaryName(*this, "ERROR: Unable to obtain temporary file for files backup%s", "");
    directories.path = temporaryName(*this, "ERROR: Unable to obtain temporary file for dirs backup%s", "");
    if (!uninstaller.backupInstalledFiles(ui, files.path.c_str(), directories.path.c_str(), actionLog.c_str())) {
        logMessage("ERROR: Failed to create uninstall backup of files");
        return;
    }
    char product[512] = {};
    uninstaller.getProductName(product, sizeof product);
    if (!uninstallBackups_.setCount(uninstallBackups_.count + 1))
        return;
    // A reference into the list, still used at the end of the method; the list must not grow again
    // before then.
    UninstallBackup& item = uninstallBackups_[uninstallBackups_.count - 1];
    PString::assign(item.applicationName, product);
    PString::assign(item.filesBackupPath, files.path.c_str());
    PString::assign(item.directoriesBackupPath, directories.path.c_str());
    // The backups now belong to the list; the end of the run deletes them.
    files.path.clear();
    directories.path.clear();
    PStringPairArray& pairs = uninstaller.backupPairs_;
    for (int32_t i = 0; i < pairs.count; ++i) {
        if (!backupPairs_.setCount(backupPairs_.count + 1))
            break;
        // Swapping moves the texts over without copying them. With 3 pairs here and 2 in the
        // uninstaller, the new slots are 3 and 4 and the count ends at 5.
        std::swap(backupPairs_[backupPairs_.count - 1].first, pairs[i].first);
        std::swap(backupPairs_[backupPairs_.count - 1].second, pairs[i].second);
    }
    pairs.setCount(0);
    // Comes last because the journal entry needs the stored backup paths and the merged pairs, and
    // it still precedes the removal, since the caller uninstalls only after this method returns.
    if (runJournal_)
        EarlierInstallationJournal::noteBeforeUninstalling(*runJournal_, *this, uninstaller, item, backupPairs_);
}
