// The installation routine: once the user has made every choice, it removes earlier installations, opens
// the action log and the backup file of replaced files beside their final places, extracts every file of
// the selected file sets from the package (backing up each existing file it replaces when the file asks
// for it), runs the action steps in their fixed order, reports what failed and puts the log and the backup
// in place. The same routine unpacks a package into a folder in unpack-only mode (no log, no backup, no
// action step). The Windows installer's install() runs it.
//
//   InstallationRoutine routine(installer, installer, installer, ui);   // a Wini as model, run state, system
//   if (routine.run() != 0) ...   // something failed; InstallError is set unless the UI ignores errors
//
// Every change is recorded in the log before it is made. The log and the backup are written under names
// created exclusively beside their targets and moved over the old files at the end; a failed move keeps
// them and fails the installation, so the record of what was changed is never lost.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "actions/BackupFile.h"
#include "actions/EngineServices.h"
#include "core/InstallerFileUtils.h"
#include "core/PString.h"

class Installer;
class InstallerUI;
struct FileRecord;

// Why a destination cannot take the installation's files ("the drive Q:\ does not exist"); empty when it
// can: an absolute path with a drive or share, of valid names, on a drive that exists and that the
// installation may write to.
std::string destinationProblem(const std::string& path);

class InstallationRoutine {
public:
    // Bits of the additional errors, one per action step, in the order the steps run.
    static constexpr uint32_t kEnvironmentStep = 1;
    static constexpr uint32_t kIniStep = 2;
    static constexpr uint32_t kModifyFilesStep = 4;
    static constexpr uint32_t kShortcutsStep = 8;
    static constexpr uint32_t kFirewallStep = 16;
    static constexpr uint32_t kAdditionalInstallStep = 32;

    InstallationRoutine(Installer& model, EngineRunState& run, EngineSystem& system, InstallerUI* ui);
    InstallationRoutine(const InstallationRoutine&) = delete;
    InstallationRoutine& operator=(const InstallationRoutine&) = delete;
    ~InstallationRoutine();

    // 0 when the installation had no error, -1 otherwise (also when the log cannot be opened).
    int32_t run();

    uint32_t additionalErrors() const { return additionalErrors_; }
    // The status text of an action step's bit ("Updating .ini files"); null for another value.
    static const char* stepStatusText(uint32_t bit);

private:
    // ---- The log and the backup (InstallationRoutine.cpp)
    bool openLogAndBackup();
    // The log's sink on a new file beside its final place (in the temporary folder when it has none).
    bool openPartialLog();
    // Creates the folders of a final path, records how many were made, and names the file in the log as
    // one the uninstallation removes.
    void prepareFinalPlace(const std::string& path);
    bool commitLogAndBackup();
    void reportErrors();
    void logLine(const char* format, ...) const;

    // ---- The checks before anything is written (InstallationChecks.cpp)
    struct Destination {
        std::string path;  // expanded and normalised
        int64_t size = 0;  // the bytes a file brings there
    };
    // The folders of the files to install, with their sizes, and the places of the log and the backup.
    std::vector<Destination> destinations();
    // False (each refused place named with its reason in the error list) when a destination is unusable.
    bool checkDestinations(const std::vector<Destination>& places);
    // False when a drive has less free space than its files need (named with both figures).
    bool checkFreeSpace(const std::vector<Destination>& places);

    // ---- The files (InstallationFiles.cpp)
    void prepareUnpackOnly();
    void installFiles();
    bool isSkipped(const FileRecord& file, int32_t& lastFileSet);
    void installFile(int32_t index, const FileRecord& file);
    // The file's path, made and recorded in the log (and for the cleanup log) before anything is written:
    // false when the file cannot be installed.
    bool recordFile(const FileRecord& file, std::string& fullPath, bool& existed);
    // The package entry's bytes and digest: false when there is none (an error unless it may be missing).
    bool extractEntry(const FileRecord& file, int64_t& size, InstallerFileUtils::FileData& data, uint8_t* digest);
    void backUpReplacedFile(const std::string& fullPath, const char* bytes, int64_t length, bool post);
    // The expanded, normalised folder of a file, its missing levels created and recorded: false on failure.
    bool prepareDirectory(const FileRecord& file, std::string& directory);
    void setUnpackPathVariables(int32_t fileSet);
    // Creates the file anew (stopping a program that holds it) and writes the bytes: false on failure, with
    // its reason.
    bool writeInstalledFile(const std::string& path, const char* bytes, int64_t length, bool existed,
                            std::string& reason);

    // ---- The action steps (InstallationSteps.cpp)
    void runActionSteps();
    int32_t runStep(uint32_t bit);

    Installer& model_;
    EngineRunState& run_;
    EngineSystem& system_;
    InstallerUI* ui_;
    BackupFile backup_;
    std::string logFinal_;
    std::string logPartial_;
    std::string backupFinal_;
    bool logInTemporaryFolder_ = false;
    int32_t errorFlag_ = 0;
    uint32_t additionalErrors_ = 0;
    int32_t fileCount_ = 0;
    PString* unpackFolder_ = nullptr;
    // Folders known to exist in this run (lower-case), so that a folder of many files is made only once.
    std::unordered_set<std::string> knownFolders_;
};
