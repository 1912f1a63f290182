// DiskSpaceEvaluator: how many bytes the installation will write below each tracked destination
// directory, kept up to date while the user goes through the dialogs, and how that compares with the
// free space of the volumes. The description names the tracked destination variables (`DiskSpaceInfo`,
// `Track`); every file whose `Dest` begins with such a variable is registered with the conditions that
// decide whether it is installed. Fields bound to a variable that isVariableObserved reports get an
// internal trigger that passes each new value to onVariableChanged; the disk-space field asks
// evaluateDiskSpace for the per-volume totals.
//
//   evaluator.trackVariable("INSTALLDIR");
//   evaluator.addFileSet(fileSet);  evaluator.addFile(file, 0);
//   evaluator.onVariableChanged("INSTALLDIR", "C:\\Program Files\\App");
//   DiskSpaceResultList results;
//   KUtils::ErrorRecord* error = nullptr;
//   evaluator.evaluateDiskSpace(error, names, results);   // {C:\Program Files\App, required, free}
//
// Embedded in the Installer; used by the user-interface thread and, before the dialogs start, by the
// initialisation procedure. It has no lock of its own.
#pragma once

#include <cstdint>

#include "core/BoundedText.h"
#include "core/ErrorChain.h"
#include "core/GrowableArray.h"
#include "core/PString.h"
#include "core/StringHashMap.h"

class Installer;
struct FileRecord;
struct FileSetRecord;

// One evaluated group of destinations.
struct DiskSpaceResult {
    PString* directory = nullptr; // the common root of the grouped destinations
    int64_t required = 0;
    int64_t free = 0;

    DiskSpaceResult() = default;
    DiskSpaceResult(const DiskSpaceResult& other);
    DiskSpaceResult& operator=(const DiskSpaceResult& other);
    ~DiskSpaceResult();
};
using DiskSpaceResultList = GrowableArray<DiskSpaceResult>;

class DiskSpaceEvaluator {
public:
    // One registered file.
    struct FileEntry {
        int32_t included = 0; // 1 while the file's conditions hold
        int32_t fileSetIndex = -1;
        int64_t size = 0;
        BoundedText<511> condition;
        BoundedText<199> destinationVariable;
        BoundedText<1559> destination;
    };
    struct ConditionText {
        char text[512] = {};
    };
    // A tracked destination variable: its current directory (normalised) and the bytes counted for it.
    struct TrackedVariable {
        PString* directory = nullptr;
        int64_t required = 0;

        TrackedVariable() = default;
        TrackedVariable(const TrackedVariable& other);
        TrackedVariable& operator=(const TrackedVariable& other);
        ~TrackedVariable();
    };
    // A variable that conditions refer to: its last value and the file entries whose conditions name it.
    struct ConditionDependency {
        PString* lastValue = nullptr;
        PIntArray entries{-1}; // grows by doubling: a variable may decide about every file

        ConditionDependency() = default;
        ConditionDependency(const ConditionDependency& other);
        ConditionDependency& operator=(const ConditionDependency& other);
        ~ConditionDependency();
    };

    DiskSpaceEvaluator();
    DiskSpaceEvaluator(const DiskSpaceEvaluator&) = delete;
    DiskSpaceEvaluator& operator=(const DiskSpaceEvaluator&) = delete;
    ~DiskSpaceEvaluator();

    // The installer whose VariableManager evaluates the conditions; set right after construction.
    void setInstaller(Installer* installer) { installer_ = installer; }

    // Adds a tracked variable with no directory and 0 bytes; one already tracked stays as it is.
    void trackVariable(const char* name);
    // Appends the file set's condition (file sets are added in file-set order). Returns an empty chain.
    KUtils::ErrorRecord* addFileSet(const FileSetRecord& fileSet);
    // Registers a file under the tracked variable its `Dest` begins with: 0, or -1 when its `Dest` names
    // no variable or an untracked one (the file then counts nowhere). A file whose conditions name no
    // variable counts at once when they hold; the others count after the first change of a variable
    // they name.
    int32_t addFile(const FileRecord& file, int32_t fileSetIndex);
    // A field's new value: a tracked variable takes it as its directory; a condition variable whose value
    // changed re-evaluates the files that depend on it and adds or subtracts their sizes. Always empty.
    KUtils::ErrorRecord* onVariableChanged(const char* name, const char* value);
    // True when the name is tracked or named by a registered file's conditions: a field bound to it
    // needs the internal disk-space trigger.
    bool isVariableObserved(const char* name) const;
    // The required and free bytes per group of the named destination variables (destinations that share
    // a root are grouped; groups with nothing to install are left out). On failure `results` is empty and
    // the chain (source "DiskSpaceEvaluator::evaluateDiskSpace") says why. Returns `error`.
    KUtils::ErrorRecord* evaluateDiskSpace(KUtils::ErrorRecord*& error, const PStringArray& names,
                                           DiskSpaceResultList& results);

    // For the installer's queries and tests.
    int32_t fileEntryCount() const { return files_.count; }
    const FileEntry* fileEntry(int32_t index) const;
    // The bytes counted for a tracked variable; -1 when it is not tracked.
    int64_t requiredBytes(const char* name) const;
    bool isTracked(const char* name) const;

private:
    // Evaluates one entry's conditions and moves its size into or out of its variable's sum.
    void updateEntry(int32_t index);
    void addDependencies(const char* condition, int32_t entryIndex);
    bool conditionHolds(const char* condition) const;
    TrackedVariable* trackedVariable(const char* name);

    Installer* installer_ = nullptr;
    GrowableArray<FileEntry> files_{-1}; // grows by doubling, so that 100,000 files are not copied 1,000 times
    GrowableArray<ConditionText> fileSetConditions_{100};
    StringHashTable<TrackedVariable> tracked_{10, 0.8f, 0.25f};
    StringHashTable<ConditionDependency> dependencies_{10, 0.8f, 0.25f};
};
