/*
 * Reads an action log twice: first to write out the directory paths and count the FILE records,
 * then to offer the files it names to the backup. The count from the first pass scales the
 * progress shown in the second. A file that does not open is reported and passed over, while one
 * the backup refuses ends the pass. Unpacking goes the other way: the directories are made first,
 * then restoreBackup writes the files into them.
 */
#include "actions/BackupFileSteps.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "actions/ActionLog.h"
#include "actions/BackupFile.h"
#include "actions/BackupRestore.h"
#include "core/InstallerFileUtils.h"
#include "core/PConsole.h"
#include "core/SystemUtilsFiles.h"
#include "description/Installer.h"
#include "description/InstallerRecords.h"
#include "description/InstallerUI.h"

namespace {

bool beginsWith(const std::string& line, const char* word) { return line.rfind(word, 0) == 0; }

// Cuts spaces and the codes from TAB to CR, line ends included. Trailing TABs go too, so a record
// whose third field is empty and last loses that field, and recordPath rejects it.
void trimEnd(std::string& line) {
    while (!line.empty() && (line.back() == ' ' || (line.back() >= '\t' && line.back() <= '\r')))
        line.pop_back();
}

// The text after the `index`-th TAB of a line (1: after the kind), or null.
const char* afterTab(const char* line, int index) {
    for (int i = 0; i < index && line; ++i) {
        line = std::strchr(line, '\t');
        if (line)
            ++line;
    }
    return line;
}

// The third field of a FILE or SHORTCUT record into `path`: false when the line has none.
bool recordPath(const char* line, std::string& path) {
    const char* start = afterTab(line, 2);
    if (!start || !*start)
        return false;
    // The path runs to the next TAB or, without one, to the end of the line: kind, TAB, a, TAB,
    // C:\x.ini, TAB, b gives C:\x.ini.
    const char* end = std::strchr(start, '\t');
    path.assign(start, end ? static_cast<size_t>(end - start) : std::strlen(start));
    return true;
}

void logLine(const Installer& installer, const char* format, const char* text) {
    if (PConsole* sink = installer.getLogSink())
        sink->print(format, text);
}

// First pass: the DIR records' paths into the directories file (closed here); the number of FILE records,
// or -1 when the directories file could not be written.
int32_t writeDirectories(std::FILE* log, std::FILE* directories) {
    int32_t fileRecords = 0;
    bool written = true;
    std::string line;
    while (ActionLog::readLine(log, line)) {
        if (beginsWith(line, ActionLog::kFile))
            ++fileRecords;
        else if (beginsWith(line, ActionLog::kDirectory)) {
            // The write stands before the && so that it still runs after an earlier failure, which
            // written keeps.
            if (const char* path = afterTab(line.c_str(), 2))
                written = std::fputs(path, directories) >= 0 && written;
        }
    }
    // Buffered output may reach the disk only at fclose, so a full disk can first show here.
    written = std::fclose(directories) == 0 && written;
    return written ? fileRecords : -1;
}

// Saves one file of the log into the backup; `item` receives the running text. False when the backup
// refused the file, which ends the step; a file that does not open is only an error of the list.
bool backUpFile(Installer& installer, BackupFile& backup, PStringPairArray& pairs, const std::string& path,
                std::string& item) {
    // A backup names files of the machine only: a record naming another is reported and passed over.
    if (!isMachinePath(path.c_str())) {
        item = "FAILED to back up " + path + ": the path is not on a drive of the machine";
        addErrorText(installer, item.c_str());
        return true;
    }
    // This trial opening separates a file that is missing or unreadable, which is passed over,
    // from a failure inside addFile, which ends the whole step. A directory is treated like a
    // missing file.
    std::FILE* readable = KUtils::isDirectory(path.c_str()) ? nullptr : KUtils::fopenUtf8(path.c_str(), "rb");
    if (!readable) {
        item = "FAILED to back up " + path + ": File does not exist";
        addErrorText(installer, item.c_str());
        return true;
    }
    std::fclose(readable);
    KUtils::ErrorRecord* error = nullptr;
    if (backup.addFile(error, path.c_str(), static_cast<uint32_t>(path.size() + 1), 0, false)) {
        PString* reason = KUtils::getErrorText(error);
        item = "FAILED to back up " + path + ": " + PString::text(reason);
        PString::release(reason);
        KUtils::releaseError(error);
        addErrorText(installer, item.c_str());
        return false;
    }
    item = "Back up " + path;
    // addFile reports success for a file that is itself a backup without storing it, so that case
    // is recognised here and handled by a copy.
    if (!BackupFile::isBackupFile(path.c_str()))
        return true;
    char copy[Installer::kPathSize] = {};
    if (installer.getTempFileName(copy, sizeof copy) != 0)
        logLine(installer, "ERROR: Obtaining temp filename for copying a backup file! (%s)", path.c_str());
    else if (installer.copyFile(path.c_str(), copy) && pairs.setCount(pairs.count + 1)) {
        // setCount has extended the array by now, so the new pair is the last one; it is added
        // only once the copy was made.
        PString::assign(pairs[pairs.count - 1].first, path.c_str());
        PString::assign(pairs[pairs.count - 1].second, copy);
    }
    return true;
}

} // namespace

void addErrorText(Installer& installer, const char* text) {
    if (ErrorTextList* list = installer.getErrorList())
        addErrorText(*list, text);
}

void showActionLine(Installer& installer, InstallerUI* ui, const char* line, bool failed, bool refresh) {
    if (failed)
        addErrorText(installer, line);
    if (!ui)
        return;
    if (refresh)
        ui->refreshUnlessInstalling();
    ui->appendRunningText(line, false);
}

bool backupInstalledFiles(Installer& installer, PStringPairArray& pairs, InstallerUI* ui,
                          const char* filesBackupPath, const char* dirsBackupPath, const char* actionLogPath) {
    std::FILE* log = actionLogPath ? KUtils::fopenUtf8(actionLogPath, "r") : nullptr;
    if (!log)
        return false;
    BackupFile backup;
    if (!filesBackupPath || backup.create(filesBackupPath) != 0) {
        logLine(installer, "ERROR: Creating backup file (%s)", filesBackupPath ? filesBackupPath : "");
        std::fclose(log);
        return false;
    }
    if (ui)
        ui->setStatusText("Creating backup of old files, in case the installation fails");
    std::FILE* directories = dirsBackupPath ? KUtils::fopenUtf8(dirsBackupPath, "w") : nullptr;
    const int32_t fileRecords = directories ? writeDirectories(log, directories) : -1;
    // -1 stands for a directories file that did not open as well as for a failed write. An opened
    // one was already closed by writeDirectories, so only the log is closed here.
    if (fileRecords < 0) {
        logLine(installer, "ERROR: Writing backup dirs file (%s)", dirsBackupPath ? dirsBackupPath : "");
        std::fclose(log);
        return false; // the backup is dropped with its partial file
    }
    std::rewind(log);
    if (ui)
        ui->beginInstallation();

    bool succeeded = true;
    int32_t handledFiles = 0;
    int32_t items = 0;
    std::string line;
    std::string path;
    while (succeeded && ActionLog::readLine(log, line)) {
        trimEnd(line);
        const bool isFile = beginsWith(line, ActionLog::kFile);
        // Shortcuts are saved as well but are not counted in fileRecords, so they do not move the
        // progress.
        if ((!isFile && !beginsWith(line, ActionLog::kShortcut)) || !recordPath(line.c_str(), path))
            continue;
        std::string item;
        if (!backUpFile(installer, backup, pairs, path, item))
            succeeded = false;
        ++items;
        if (ui) {
            ui->appendRunningText(item.c_str(), items % 32 == 0);
            // Rounded up and ending at 50: three FILE records give 17, 34 and 50. A file that was
            // passed over counts too.
            if (isFile && fileRecords > 0)
                ui->setProgress(static_cast<uint32_t>((++handledFiles * 50 + fileRecords - 1) / fileRecords));
            ui->processEvents();
        }
        if (!succeeded) {
            addErrorText(installer, "Error in backup: stopping proccess");
            if (ui)
                ui->appendRunningText("Error in backup: stopping proccess", true);
        }
    }
    if (ui)
        ui->appendRunningText(nullptr, true);
    // Runs after a failed record too: the backup then takes its final name with the complete
    // records before the failure, while the result stays false.
    if (backup.close() != 0) {
        logLine(installer, "ERROR: Closing backup file (%s)", filesBackupPath);
        succeeded = false;
    }
    std::fclose(log);
    return succeeded;
}

bool unpackApplicationBackup(Installer& installer, InstallerUI* ui, const UninstallBackup& item) {
    const char* name = PString::text(item.applicationName);
    const char* filesPath = PString::text(item.filesBackupPath);
    const char* directoriesPath = PString::text(item.directoriesBackupPath);
    if (!name || !*name || !filesPath || !*filesPath || !directoriesPath || !*directoriesPath)
        return false;
    logLine(installer, "Unpacking backup for application: \"%s\"", name);
    std::FILE* directories = KUtils::fopenUtf8(directoriesPath, "r");
    if (!directories) {
        logLine(installer, "ERROR: Could not open backup dirs file (%s)!", directoriesPath);
        return false;
    }
    std::string line;
    // The directories must exist before the restore, because each file is first written under a
    // partial name beside its target.
    while (ActionLog::readLine(directories, line)) {
        trimEnd(line);
        std::string directory = line;
        while (!directory.empty() && (directory.back() == '\\' || directory.back() == '/'))
            directory.pop_back();
        // The paths come from a file on disk: only absolute ones on the machine's drives are made.
        if (!isMachinePath(directory.c_str())) {
            if (!directory.empty())
                logLine(installer, "ERROR: Refusing backup directory %s", line.c_str());
            continue;
        }
        // createDirectories makes the folders a path runs through, so the path ends with its separator.
        InstallerFileUtils::createDirectories((directory + "\\").c_str());
    }
    std::fclose(directories);

    BackupFile backup;
    // overChanges keeps its default of false, so a file changed since it was replaced is left
    // alone and does not count as a failure. A backup that does not open or has the wrong magic is
    // not restored at all.
    const bool restored = backup.openForRead(filesPath) == 0 && restoreBackup(backup, nullptr, ui) == 0;
    if (!restored)
        logLine(installer, "ERROR: Unpacking backup file (%s)!", filesPath);
    backup.close();
    return restored;
}
