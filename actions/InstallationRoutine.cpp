/*
 * Carries an installation from its pre-checks to its final report and looks after the action log
 * and the backup that go with it. run() fixes the order: destinations checked, earlier
 * installations removed, log and backup opened, files installed, action steps run, log and backup
 * committed, errors reported. Refused destinations or a log that cannot be opened end the run
 * early; later failures handled here raise errorFlag_ and let it go on, and that flag decides the
 * status text and the result. Unpack-only mode goes straight to the files and the report.
 */
#include "actions/InstallationRoutine.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "actions/ActionLog.h"
#include "actions/BackupFileSteps.h"
#include "actions/FileCommit.h"
#include "actions/RunJournal.h"
#include "actions/Uninstallation.h"
#include "actions/windows/Wini.h"
#include "core/Exceptions.h"
#include "core/InstallerFileUtils.h"
#include "core/PConsole.h"
#include "core/SystemUtilsPaths.h"
#include "core/WorkQueue.h"
#include "description/ControlVariables.h"
#include "description/InstallerUI.h"
#include "platform/ErrorCodes.h"
#include "platform/Files.h"

namespace {

// The separator stays on the result: "C:\App\run.log" gives "C:\App\". A bare file name gives an
// empty string, which openLogAndBackup() reads as no folder to make.
std::string folderOf(const std::string& path) {
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

// The getter comes in as a member pointer, so that the log, backup and description look-ups share
// one buffer routine. A nonzero result becomes an empty path, which the callers test for instead
// of an error code.
std::string queryPath(Installer& installer, int32_t (Installer::*query)(char*, int32_t)) {
    char buffer[Installer::kPathSize] = {};
    if ((installer.*query)(buffer, sizeof buffer) != 0)
        return {};
    KUtils::normalizePath(buffer);
    return buffer;
}

} // namespace

int32_t Wini::install(InstallerUI* ui) {
    // The routine is a temporary, so its own state ends with this call; what remains is the return
    // value and whatever was stored in the model, run state and system.
    return InstallationRoutine(*this, *this, *this, ui).run();
}

InstallationRoutine::InstallationRoutine(Installer& model, EngineRunState& run, EngineSystem& system, InstallerUI* ui)
    : model_(model), run_(run), system_(system), ui_(ui) {}

// unpackFolder_ is a raw pointer that the routine owns; the deleted copy operations keep two
// routines from releasing the same string.
InstallationRoutine::~InstallationRoutine() { PString::release(unpackFolder_); }

void InstallationRoutine::logLine(const char* format, ...) const {
    PConsole* sink = model_.getLogSink();
    if (!sink)
        return;
    va_list arguments;
    va_start(arguments, format);
    sink->printV(format, arguments);
    va_end(arguments);
}

int32_t InstallationRoutine::run() {
    if (!ui_)
        logLine("No installer UI specified");
    else
        logLine("Installer UI implementation is %s", ui_->getClassName() ? ui_->getClassName() : "<unspecified>");
    const bool unpackOnly = model_.isUnpackOnly();
    if (!unpackOnly) {
        // Refused before anything is written, earlier installations included.
        const std::vector<Destination> places = destinations();
        const bool usable = checkDestinations(places);
        // Free space is looked at only when every place proved usable and the UI runs unattended;
        // with another UI, or none, this check is skipped.
        if (!usable || (ui_ && ui_->isUnattended() && !checkFreeSpace(places))) {
            errorFlag_ = 1;
            if (ui_)
                ui_->setStatusText("There were errors during the installation.");
            reportErrors();
            return -1;
        }
    }
    if (!run_.earlierInstallationsUninstalled() && !unpackOnly) {
        try {
            system_.uninstallEarlierInstallations(ui_);
        } catch (const GenericError& failure) {
            // A failed removal is only logged and the new installation continues. The message is
            // passed as an argument because a percent sign in it would be taken for a conversion
            // if it were the format.
            logLine("%s", failure.getMessage());
        }
    }
    if (!unpackOnly && !openLogAndBackup()) {
        // Nothing was installed, and the run has to know it failed (its InstallError variable).
        errorFlag_ = 1;
        reportErrors();
        return -1;
    }
    if (ui_)
        ui_->beginInstallation();
    if (unpackOnly)
        prepareUnpackOnly();
    installFiles();
    if (ui_)
        ui_->appendRunningText(nullptr, true);
    // The flag shown here covers the run up to the files; the action steps and the commit come
    // later and can still fail.
    logLine("Main installation complete, error=%i", errorFlag_);
    if (!unpackOnly) {
        runActionSteps();
        // The commit has to follow the action steps, because it closes the sink their records go
        // to, and precede the status text, which reports its failure too.
        if (!commitLogAndBackup())
            errorFlag_ = 1;
    }
    if (ui_) {
        ui_->setProgress(100);
        ui_->endInstallation();
        ui_->appendRunningText(nullptr, true);
        ui_->setStatusText(errorFlag_ ? "There were errors during the installation."
                                      : "The installation was successful.");
    }
    reportErrors();
    return errorFlag_ ? -1 : 0;
}

bool InstallationRoutine::openLogAndBackup() {
    logFinal_ = queryPath(model_, &Installer::getInstallLogFile);
    backupFinal_ = queryPath(model_, &Installer::getInstallBackupFile);
    const std::string descriptionCopy = queryPath(model_, &Installer::getUninstallXmlFile);

    // Folders of the final places, made before the log so that it can be written beside its target; they
    // are recorded once the header stands.
    struct MadeFolder {
        std::string path;
        // Stays 0 when nothing had to be created, and then no directory record is written for the
        // folder.
        uint32_t levels = 0;
    };
    MadeFolder made[2];
    const std::string* finals[2] = {&logFinal_, &backupFinal_};
    // What a kill from here on would leave is announced in the run's journal first.
    RunJournal* journal = run_.runJournal();
    // A journal of another kind, or one that cannot be begun, is dropped by clearing the pointer;
    // the notes below are then skipped and the installation goes on without them.
    if (journal && (!journal->isKind(RunJournal::kInstallation) || journal->beginOnce({}) != 0))
        journal = nullptr;
    for (int i = 0; i < 2; ++i) {
        made[i].path = folderOf(*finals[i]);
        if (made[i].path.empty())
            continue;
        // The missing levels are counted before the folder is created, since afterwards there
        // would be none to count.
        if (const uint32_t levels = InstallerFileUtils::missingFolderLevels(made[i].path.c_str()); journal && levels > 0)
            journal->note(RunJournal::kFolder, {std::to_string(levels), made[i].path});
        if (InstallerFileUtils::createDirectories(made[i].path.c_str(), made[i].levels))
            errorFlag_ = 1;
    }
    if (journal) {
        journal->note(RunJournal::kLog, {logFinal_});
        journal->note(RunJournal::kBackup, {backupFinal_});
    }

    if (!openPartialLog()) {
        // Nothing is installed: the folders made for the log go again.
        for (const MadeFolder& folder : made)
            removeDirectoryLevels(model_, folder.path.c_str(), static_cast<int32_t>(folder.levels), nullptr, nullptr);
        return false;
    }
    // A backup that cannot be created does not stop the run, which is why commitLogAndBackup()
    // looks at the backup's mode before closing it.
    if (backupFinal_.empty() || backup_.create(backupFinal_.c_str()) != 0)
        logLine("ERROR: Obtaining temp filename for install temp backup!");
    if (journal) {
        // The same kinds are noted a second time because the partial names are known only now; the
        // earlier notes could give just the final places.
        journal->note(RunJournal::kLog, {logFinal_, logPartial_});
        if (!backup_.partialPath().empty())
            journal->note(RunJournal::kBackup, {backupFinal_, backup_.partialPath()});
    }

    KUtils::ErrorRecord* error = nullptr;
    PConsole& log = run_.actionLogSink();
    if (ActionLog::writeHeader(error, log, descriptionCopy.c_str(), backupFinal_.c_str()))
        errorFlag_ = 1;
    KUtils::releaseError(error);
    ActionLog::writeLogVariables(model_, log);
    for (const MadeFolder& folder : made) {
        if (folder.levels > 0 &&
            ActionLog::writeRecord(error, log, ActionLog::kDirectory,
                                   {std::to_string(folder.levels).c_str(), folder.path.c_str()}))
            errorFlag_ = 1;
        KUtils::releaseError(error);
    }
    // The uninstallation removes the log and the backup with the files, so that their folders go too.
    for (const std::string* path : finals) {
        if (!path->empty() && !logInTemporaryFolder_ &&
            ActionLog::writeRecord(error, log, ActionLog::kFile, {"CREATE", path->c_str()}))
            errorFlag_ = 1;
        KUtils::releaseError(error);
    }
    return true;
}

bool InstallationRoutine::openPartialLog() {
    // Preset for the case where there is neither a final place nor a temporary name: the code then
    // remains nonzero and the failure branch below reports it.
    uint32_t code = Platform::kErrorPathNotFound;
    if (!logFinal_.empty()) {
        code = FileCommit::createBeside(logFinal_, logPartial_);
    } else {
        // Without a final place the log lives in the temporary folder and is dropped at the end.
        char temporary[Installer::kPathSize] = {};
        logInTemporaryFolder_ = system_.getTempFileName(temporary, sizeof temporary) == 0;
        logPartial_ = temporary;
        code = logInTemporaryFolder_ ? 0 : code;
        logLine("WARNING: The installation names no action log; nothing can be uninstalled later");
    }
    KUtils::ErrorRecord* error = nullptr;
    // The sink is opened only when a file name was obtained, so the reason comes either from the
    // system code or from the error record. A code of 5 without a system text would read "error
    // 5".
    if (code || ActionLog::openSink(error, run_.actionLogSink(), logPartial_.c_str(), ActionLog::kOpenNew)) {
        const char* systemText = code ? Platform::errorText(code) : nullptr;
        const std::string reason = code ? (systemText ? systemText : "error " + std::to_string(code))
                                        : KUtils::getErrorMessages(error);
        addErrorText(model_, ("FAILED to create the action log " + logFinal_ + ": " + reason).c_str());
        KUtils::releaseError(error);
        logLine("ERROR: Obtaining temp filename for install temp log!");
        // The partial file may already exist when opening the sink fails, so it is deleted rather
        // than left behind.
        if (!logPartial_.empty())
            Platform::deleteFile(logPartial_);
        return false;
    }
    // The sink belongs to the run, so its count need not start at zero. With 3 failures now and 5
    // at the end, two records of this installation were lost.
    logFailuresAtOpen_ = run_.actionLogSink().failedWriteCount();
    return true;
}

bool InstallationRoutine::commitLogAndBackup() {
    // A record some step could not write (a full disk) would leave what it did unknown to the uninstallation.
    bool committed = run_.actionLogSink().failedWriteCount() == logFailuresAtOpen_;
    if (!committed) {
        logLine("ERROR: Writing the action log failed (%s)", logPartial_.c_str());
        addErrorText(model_, ("FAILED to write the action log " + (logFinal_.empty() ? logPartial_ : logFinal_)).c_str());
    }
    KUtils::ErrorRecord* error = nullptr;
    // The sink is closed before its file is deleted or moved, as Windows refuses both while a
    // handle without delete sharing is open.
    run_.actionLogSink().close(error);
    KUtils::releaseError(error);
    if (backup_.mode() == BackupFile::kModeWrite && backup_.close() != 0) {
        logLine("ERROR: Could not put the backup file in place (%s)", backupFinal_.c_str());
        committed = false;
    }
    if (logInTemporaryFolder_) {
        Platform::deleteFile(logPartial_);
        return committed;
    }
    // The move is tried even when records were lost or the backup failed, since an incomplete log
    // still lists the other changes.
    if (const uint32_t code = FileCommit::commit(logPartial_, logFinal_)) {
        logLine("ERROR: Could not put the action log in place (%s -> %s, error %u); it is kept", logPartial_.c_str(),
                logFinal_.c_str(), code);
        char text[Installer::kPathSize];
        std::snprintf(text, sizeof text, "FAILED to write the action log %s", logFinal_.c_str());
        addErrorText(model_, text);
        committed = false;
    }
    return committed;
}

void InstallationRoutine::reportErrors() {
    if (!errorFlag_) {
        logLine("No errors occurred.");
        return;
    }
    if (ui_ && ui_->ignoresErrors()) {
        logLine("There were errors but UI was set to ignore errors");
        return;
    }
    logLine("WARNING: An error ocurred during installation");
    // The bit doubles from 1 to 32, one step at a time. An additionalErrors_ of 10, which is 2 +
    // 8, names the .ini step and then the shortcuts step.
    for (uint32_t bit = kEnvironmentStep; bit <= kAdditionalInstallStep; bit <<= 1) {
        if (additionalErrors_ & bit)
            logLine("ERROR: Encountered an error during %s", stepStatusText(bit));
    }
    const char* variable = model_.getControlVariableName(kControlInstallError);
    if (*variable)
        model_.getVariableManager()->setValue(variable, "1");
    // Reached only when the UI does not ignore errors, but before the error list is tested, so the
    // run learns of the errors even without a list to show.
    run_.setErrorsReported();
    if (!model_.getErrorList())
        return;
    // The step names are added after the texts already collected during the run, so the user reads
    // those first.
    for (uint32_t bit = kEnvironmentStep; bit <= kAdditionalInstallStep; bit <<= 1) {
        if (additionalErrors_ & bit)
            addErrorText(model_, (std::string("Error during: ") + stepStatusText(bit)).c_str());
    }
    system_.showInstallationErrors(model_.getErrorList(), ui_, "Encountered errors during installation:");
}
