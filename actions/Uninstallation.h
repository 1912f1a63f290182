// The uninstallation: undoes an installation from its parsed action log. It runs the PreUninstall
// programs once, restores the files the installation replaced from its backup (only those the user left
// as installed), then undoes every record kind by kind in a fixed order, each kind from its last record to
// its first (registry values, registry keys, firewall rules, shortcuts, file modifications, INI entries,
// environment variables, files, folders), removes what the description's UninstallWildcards name and
// reports the outcome. Every record is attempted; a failure is shown, listed and remembered. The files are
// deleted on worker threads, several at once, and each FILE record is reported (running text, error list,
// progress) in its turn, as if they had been deleted one after the other.
//
//   Uninstallation uninstallation(installer, installer, installer, ui, false);   // a Wini as all three
//   if (uninstallation.run() != 0) ...   // UninstallError is "1"
//
// The folders of DIR records are removed level by level, each only while it is empty: the uninstallation
// removes the folders the installation created and no folder that was there before. What a later run needs
// to uninstall again (the action log, the backup, the installed description and the uninstaller) goes
// last, after every other file, just before those folders, so that an uninstallation that stops half way
// can be run again; the run's journal then names the folders.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "actions/EngineServices.h"
#include "core/PFileConsole.h"
#include "core/PString.h"

class Installer;
class InstallerUI;
class PConsole;
namespace KUtils {
class WorkQueue;
}

class Uninstallation {
public:
    enum class Kind {
        Uninstallation,
        // Taking back an installation that was interrupted: no programs, no wildcards, every saved file
        // written back whatever it holds now (the installation may have stopped while it wrote one), and
        // a replaced file never deleted (what it holds is the user's, or restored).
        InterruptedInstallation,
    };

    Uninstallation(Installer& model, EngineRunState& run, EngineSystem& system, InstallerUI* ui, bool afterBackup,
                   Kind kind = Kind::Uninstallation);
    ~Uninstallation();

    // 0 when every undo succeeded, -1 otherwise.
    int32_t run();

private:
    using Undo = void (Uninstallation::*)(const char* fieldText);

    enum class WriteBack { NotOpened, Done, Failed };

    void restoreInstallationBackup();
    WriteBack writeBackSavedFiles(const char* path);
    // Deletes the files the installation made (CREATE records) ahead of the other undos.
    void removeCreatedFiles();
    // Undoes the list's records from the last to the first, reporting the progress after each.
    void undoList(const PStringArray& list, Undo undo);
    void countHandled();
    // The FILE records from the last to the first: worker threads delete the files while this thread
    // reports each record, in that order, as its deletion finishes.
    void undoFiles();
    // The file that the undo of a FILE record deletes; nothing when the record needs no deletion, or
    // when what it needs (a file kept, a path refused) was done here, after the records before it were
    // reported.
    std::optional<std::string> fileToRemove(const char* fieldText);
    void submitRemoval(std::string file);
    // Reports the finished records at the front, then waits for the front until at most `keepAtMost`
    // are left.
    void reportRemovals(size_t keepAtMost);
    void undoRegistryValue(const char* fieldText);
    void undoRegistryKey(const char* fieldText);
    void undoFirewall(const char* fieldText);
    void undoShortcut(const char* fieldText);
    void undoModification(const char* fieldText);
    void undoIni(const char* fieldText);
    void undoEnvironment(const char* fieldText);
    void undoDirectory(const char* fieldText);
    void removeFile(const std::string& path);
    // Reports the deletion of a file that gave `code`: a file held by a program is deleted once that
    // program is stopped; a failure is shown and listed.
    void reportDeletion(const std::string& path, uint32_t code);
    // True when a file that goes at the end of the run (Installer::removalsAtEnd) lies below the folder.
    bool holdsRemovalAtEnd(const std::string& folder) const;
    // True for a file that a later run needs to uninstall again; it is removed after the others.
    bool isKeptToTheEnd(const std::string& path) const;
    void collectKeptFiles();
    void removeKeptFiles();
    // Removes the partial files that writing back a saved file may have left beside it.
    void removePartialsOfReplacedFiles();
    void removeWildcards();
    void fail(const std::string& text);
    // An action log names paths of the machine only: true, with the failure shown and listed, for a record
    // path on Z: (the host) or a drive the machine lacks, which is then left alone.
    bool refusedOutsideMachine(const char* failedLead, const std::string& path);

    Installer& model_;
    EngineRunState& run_;
    EngineSystem& system_;
    InstallerUI* ui_;
    bool afterBackup_;
    Kind kind_;
    std::vector<std::string> keptNames_;  // lower-case
    std::vector<std::string> keptFiles_;  // in the order their records are undone
    bool backupRestored_ = false;
    std::string keptBackup_;  // the backup of files that could not be restored: never deleted
    std::unordered_set<std::string> removedEarly_;  // lower-case: the files removeCreatedFiles deleted
    bool errors_ = false;
    int32_t handled_ = 0;
    int32_t total_ = 0;
    // Receives the per-item lines of the restore and of the folder removal; they are not kept.
    PFileConsole itemLines_;

    struct Removal;
    std::deque<std::unique_ptr<Removal>> removals_;  // the FILE records not yet reported, in undo order
    std::unordered_map<std::string, int> removalsInFlight_;  // lower-case path: deletions not yet reported
    std::mutex removalsLock_;
    std::condition_variable removalFinished_;
    // Last, so that it goes first: its end waits for the deletions under way, which use the members above.
    std::unique_ptr<KUtils::WorkQueue> removers_;
};

// Undoes one DIR record: the folder itself when the path does not end with a separator, then one folder
// for each level, from the deepest up. True when the removal of a folder failed.
bool removeDirectoryLevels(Installer& installer, const char* path, int32_t levels, PConsole* sink, InstallerUI* ui);

// Removes one folder when it exists and is empty, with the line "Dir: %s (ok|failed)" to `sink` and the
// item in the running text. True when the folder is still there afterwards.
bool removeDirectory(Installer& installer, const char* path, PConsole* sink, InstallerUI* ui);
