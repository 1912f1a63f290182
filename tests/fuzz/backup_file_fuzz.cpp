// Fuzzes the backup-file reader: any bytes as a backup file, opened for reading and restored onto the
// machine (a record may name any path). Whatever it restores lands on drive C: below the machine's root,
// nothing else appears beside the machine or its drives, and what was restored is removed again before the
// next input.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "actions/BackupFile.h"
#include "actions/BackupRestore.h"
#include "tests/fuzz/support/FuzzMachine.h"

namespace {

using FuzzSupport::check;
namespace fs = std::filesystem;

constexpr const char* kBackupName = "backup.bak";

// The entries of a folder, and of its subfolders when `recursive`.
std::set<std::string> entriesOf(const std::string& folder, bool recursive) {
    std::set<std::string> entries;
    std::error_code error;
    if (recursive) {
        for (auto it = fs::recursive_directory_iterator(folder, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error))
            entries.insert(it->path().string());
    } else {
        for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator();
             it.increment(error))
            entries.insert(it->path().string());
    }
    check(!error);
    return entries;
}

// Drive C: holds only the backup and one folder, so that a walk over it after each input is short.
void emptyDriveC(const FuzzSupport::FuzzMachine& machine) {
    for (const std::string& entry : entriesOf(machine.driveC(), false))
        fs::remove_all(entry);
    fs::create_directory(machine.driveC() + "/Data");
    machine.writeFile(kBackupName, nullptr, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzSupport::FuzzMachine machine("backup-fuzz");
    static const std::string root = machine.machine().root();
    static const std::set<std::string> rootEntries = [] {
        emptyDriveC(machine);
        return entriesOf(root, false);
    }();
    static const std::set<std::string> driveEntries = entriesOf(machine.driveC(), true);
    const std::string path = machine.writeFile(kBackupName, data, size);
    BackupFile backup;
    if (backup.openForRead(path.c_str()) != 0)
        return 0;
    restoreBackup(backup, nullptr, nullptr);
    backup.close();
    // Nothing was written beside the machine or beside its drives; what was restored is removed again.
    check(std::distance(fs::directory_iterator(machine.folder()), fs::directory_iterator()) == 1);
    check(entriesOf(root, false) == rootEntries);
    const std::set<std::string> now = entriesOf(machine.driveC(), true);
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
        if (!driveEntries.count(*it))
            fs::remove_all(*it);
    }
    return 0;
}
