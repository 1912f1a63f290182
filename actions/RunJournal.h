// The journal of a run of one product's installer or uninstaller on this machine: a small text file in
// the per-machine folder (beside the cleanup log) that names, before each step that a kill could leave
// half done, what that step is about to make, so that the next run of any installer or uninstaller of the
// product finds the run interrupted and takes it back or finishes it (InterruptedRun.h). Each line is one
// entry, its fields separated by TAB, ended by CR LF and synced to the disk before the step it announces;
// a line without its end was cut off by the kill and does not count. A run that ends, however it ends,
// removes its journal.
//
//   RunJournal journal(RunJournal::productKey("Tiny Viewer"), RunJournal::kInstallation);
//   journal.beginOnce({});                                    // when the installation starts
//   journal.note(RunJournal::kLog, {partialLog, finalLog});   // the action log is written under partialLog
//   ...
//   journal.end();
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class RunJournal {
public:
    // Entry kinds. The first entry of a journal is the kind of the run.
    static constexpr const char* kInstallation = "INSTALL";
    static constexpr const char* kUninstallation = "UNINSTALL";   // the action log uninstalled
    static constexpr const char* kFolder = "FOLDER";              // levels made, deepest folder
    static constexpr const char* kLog = "LOG";                    // partial path, final path
    static constexpr const char* kBackup = "BACKUP";              // partial path, final path
    static constexpr const char* kRegistered = "REGISTERED";      // the name of the uninstall entry
    // About to be written by a registry action: the fields of its REGKEY and REGVAL records.
    static constexpr const char* kRegistryKey = "REGKEY";
    static constexpr const char* kRegistryValue = "REGVAL";
    // About to be made by a shortcut action, not there before: its path.
    static constexpr const char* kShortcut = "SHORTCUT";
    // A file that an action is about to make (an INI file), not there before: its path.
    static constexpr const char* kNewFile = "NEWFILE";
    // A persistent environment variable about to be changed: name, "1" when it exists, its type, its text.
    static constexpr const char* kVariable = "ENVVAR";
    // A temporary file of the run, named as soon as it is made: its path. It goes when the run is taken back.
    static constexpr const char* kTemporary = "TEMPFILE";

    struct Entry {
        std::string kind;
        std::vector<std::string> fields;
    };

    // A file name for a product: its name with every character that a file name may not hold, and every
    // character outside printable ASCII, replaced by '_'.
    static std::string productKey(const std::string& productName);
    // The per-machine folder of the journals and locks, with a trailing backslash; empty when unknown.
    static std::string folder();
    // "<folder><key>.lock": the file whose lock one run of the product holds.
    static std::string lockPath(const std::string& key);

    // The journal of a run of the kind kInstallation or kUninstallation.
    RunJournal(std::string key, const char* kind);

    const std::string& path() const { return path_; }
    const char* kind() const { return kind_; }
    bool isKind(const char* kind) const;
    // Starts the journal anew with the run's kind and `fields`, unless this object began it already: 0,
    // or the Windows error code.
    uint32_t beginOnce(std::initializer_list<std::string> fields);
    // Goes on with the journal on disk, left by an interrupted run, without starting it anew.
    void resume() { begun_ = resumed_ = true; }
    // This run carries on an interrupted one: what that one removed is gone on purpose.
    bool isResumed() const { return resumed_; }
    bool isBegun() const { return begun_; }
    // Appends one entry and syncs it: 0, or the Windows error code. Nothing without begin.
    uint32_t note(const char* kind, std::initializer_list<std::string> fields);
    // Appends one entry of `kind` for each list of fields and syncs them once, before the first of the
    // steps they announce: 0, or the Windows error code. Nothing without begin.
    uint32_t noteEach(const char* kind, const std::vector<std::vector<std::string>>& entries);
    // The run is over: the journal is removed.
    void end();

    // The complete entries of the journal on disk; false when there is none.
    bool read(std::vector<Entry>& entries) const;

private:
    // Appends whole lines and syncs them.
    uint32_t append(const std::string& lines);

    std::string path_;
    const char* kind_;
    bool begun_ = false;
    bool resumed_ = false;
};
