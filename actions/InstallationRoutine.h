// The installation routine: once the user has made every choice, it removes earlier installations, opens
// the action log and the backup file of replaced files beside their final places, extracts every file of
// the selected file sets from the package (backing up each existing file it replaces when the file asks
// for it), runs the action steps in their fixed order, reports what failed and puts the log and the backup
// in place. Files are inflated and written by worker threads while the routine records the next ones, and
// a large file goes to disk a piece at a time with the progress advancing within it; what the user sees
// of each file (progress, running text, errors) comes in the order of the file list. The same routine
// unpacks a package into a folder in unpack-only mode (no log, no backup, no action step). The Windows
// installer's install() runs it.
//
//   InstallationRoutine routine(installer, installer, installer, ui);   // a Wini as model, run state, system
//   if (routine.run() != 0) ...   // something failed; InstallError is set unless the UI ignores errors
//
// Every change is recorded in the log before it is made. The log and the backup are written under names
// created exclusively beside their targets and moved over the old files at the end; a failed move keeps
// them and fails the installation, so the record of what was changed is never lost.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "actions/BackupFile.h"
#include "actions/EngineServices.h"
#include "core/InstallerFileUtils.h"
#include "core/PString.h"
#include "package/FileManager.h"

namespace KUtils {
class WorkQueue;
}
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

    // One file on its way to the disk, and what became of it. The worker that writes it fills in the
    // outcome and then sets `finished` under `writesLock_`; the routine reads the outcome only after that.
    struct PendingWrite {
        int32_t index = 0;
        std::string path;
        std::string key;     // the path in lower case
        std::string alias;
        bool existed = false;
        bool post = false;
        int64_t size = 0;    // the entry's recorded size
        int32_t lane = -1;   // the package's reading lane of the entry (-1: read on its own)
        int64_t order = 0;   // the entry's place in the package, by which a lane takes its files
        uint8_t digest[16] = {};     // the entry's MD5
        // Whether the file exists is found where it is written; an unchanged one is left as it is.
        bool lookFirst = false;
        bool unchanged = false;
        bool written = false;        // the routine wrote the file itself, or left it unchanged
        bool createFailed = false;
        std::string creation;        // the creation's error text, for the verbose log
        std::string reason;          // why the file was not written; empty when it was
        std::atomic<bool> finished{false};
    };

    // ---- The files (InstallationFiles.cpp)
    void prepareUnpackOnly();
    void installFiles();
    bool isSkipped(const FileRecord& file, int32_t& lastFileSet);
    void installFile(int32_t index, const FileRecord& file);
    // The file's path, made and recorded in the log (and for the cleanup log) before anything is written:
    // false when the file cannot be installed.
    // Whether it exists is looked at only when `lookNow`, else `existed` is false.
    bool recordFile(const FileRecord& file, std::string& fullPath, bool& existed, bool lookNow);
    static bool isExistingFile(const std::string& path);
    // True when the file at `path` holds exactly `length` bytes whose MD5 is `digest`; read a piece at a time.
    static bool holdsSameContent(const std::string& path, int64_t length, const uint8_t* digest);
    // The package entry of the file, looked up without extracting it: false when there is none (an error
    // unless it may be missing).
    bool findEntry(const FileRecord& file, PackageFileEntry& entry);
    // The log line and the error of an entry that cannot be extracted (none when it may be missing).
    void reportMissingEntry(const FileRecord& file, KUtils::ErrorRecord* error);
    // The package entry's bytes and digest: false when there is none (an error unless it may be missing).
    bool extractEntry(const FileRecord& file, int64_t& size, InstallerFileUtils::FileData& data, uint8_t* digest);
    // A file whose bytes are first changed in memory (ExpandVarsInFile): compared, backed up and written here.
    // False when the package has no such entry.
    bool installExpandedFile(PendingWrite& write, const FileRecord& file);
    // Adds a text to the error list after the errors of the files before it.
    void addFileError(const char* text);
    // False when the file could not be backed up.
    bool backUpReplacedFile(const std::string& fullPath, uint32_t checksum, bool post);
    // A changed file that could not be backed up is not replaced: the user's bytes would be lost.
    static void keepUnsavedFile(PendingWrite& write);
    // The backup checksum of a package entry, found by extracting it a piece at a time.
    bool entryChecksum(const PendingWrite& write, uint32_t& checksum);
    // The expanded, normalised folder of a file, its missing levels created and recorded: false on failure.
    bool prepareDirectory(const FileRecord& file, std::string& directory);
    void setUnpackPathVariables(int32_t fileSet);
    // Creates the file anew (stopping a program that holds it) and writes the bytes: false on failure, with
    // its reason.
    bool writeInstalledFile(const std::string& path, const char* bytes, int64_t length, bool existed,
                            std::string& reason);

    // ---- The files on their way to the disk (InstallationWrites.cpp)
    // Creates the file and writes the package entry into it a piece at a time; `progress` may be empty.
    // Touches nothing of the routine but `write`, so that it runs on a worker thread.
    void writeEntry(PendingWrite& write, const FileManager::ExtractionProgress& progress) const;
    // Hands the file to a worker, or to its lane's; a file too large to be held in flight is written here,
    // its progress reported within it.
    void startWrite(std::unique_ptr<PendingWrite> write);
    // Writes the files handed to a lane, in package order, until none is left (on a worker).
    void runLane(int32_t lane);
    // The lane may start: every file of it up to here was handed to it (or the routine waits for one).
    void openLane(int32_t lane);
    void openAllLanes();
    // For each file, the lane that opens once the routine is past it (-1 for none): at its first file when
    // the lane's files come in package order, else at its last.
    void planLanes();
    // Queues a file that needs no more work, so that it is reported in its turn.
    void queueFinished(std::unique_ptr<PendingWrite> write);
    // Reports, in the order they were started, the files whose writes are done; all of them, waiting for
    // each, when `all`.
    void finishWrites(bool all);
    void waitUntilFinished(const PendingWrite& write);
    // Waits until no earlier write of that path is in flight, so that a file named twice is compared,
    // backed up and written after the first.
    void waitForPath(const std::string& key);
    // The retry of a failed creation over a running program, the verbose log lines, the progress, the
    // running text and the error of one file.
    void reportFile(PendingWrite& write);
    void advanceProgress(uint32_t percent);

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
    // The sink's failed writes when the log was opened: any more at the end leave the log short of the run.
    uint64_t logFailuresAtOpen_ = 0;
    int32_t errorFlag_ = 0;
    uint32_t additionalErrors_ = 0;
    int32_t fileCount_ = 0;
    PString* unpackFolder_ = nullptr;
    // Folders known to exist in this run (lower-case), so that a folder of many files is made only once.
    std::unordered_set<std::string> knownFolders_;
    // Signalled whenever a worker finishes a file. A condition variable of the routine, not a wait on each
    // file's flag: the routine may free a file's record as soon as the flag is set, and the waits on atomics
    // of some standard libraries (mingw-w64's) can miss a wake-up.
    std::mutex writesLock_;
    std::condition_variable writeFinished_;
    // The workers that write files, made when the first file is written; joined before the action steps.
    std::unique_ptr<KUtils::WorkQueue> writers_;
    // Files started and not reported yet, in file-list order, and how many of them each path has.
    std::deque<std::unique_ptr<PendingWrite>> pending_;
    std::unordered_map<std::string, int32_t> pathsInFlight_;
    // The files of one reading lane go to the disk in their order, each lane on one worker at a time, so that
    // the stripes of a solid package are inflated side by side, each once. Guarded by `writesLock_`.
    struct Lane {
        std::multimap<int64_t, PendingWrite*> waiting;   // by their place in the package
        bool open = false;
        bool running = false;
    };
    std::unordered_map<int32_t, Lane> lanes_;
    std::vector<int32_t> lanesEndingAt_;
    uint32_t lastProgress_ = 0;
};
