/*
 * Runs restoreBackup on backups made by BackupFile or put together byte by byte, and compares the
 * files, the log lines and the running text. For a record with content the restore looks at the
 * path and at the file now in its place: one whose checksum differs from the saved one is left as
 * the user's. A record that is refused or cannot be written is reported, and the records after it
 * are still tried. Such a failure, like a cut or damaged backup, makes the result -1.
 */
#include "actions/BackupRestore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "actions/BackupFile.h"
#include "actions/BackupFileChecksum.h"
#include "platform/HostAccess.h"
#include "tests/actions/ActionLogTestSupport.h"
#include "tests/support/HostSentinel.h"
#include "tests/actions/BackupTestSupport.h"

namespace {

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The sink and the user interface live as long as the test, so their lines add up over repeated
// restores.
class BackupRestore : public TemporaryMachine {
protected:
    // Restores C:\backup.bak: the result of the restore, or -2 when the backup did not open.
    int32_t restore() {
        BackupFile backup;
        // The -2 keeps a backup that did not open apart from the -1 of restoreBackup, so a test
        // that expects -1 also shows that the magic was accepted.
        if (backup.openForRead("C:\\backup.bak") != 0)
            return -2;
        const int32_t result = restoreBackup(backup, &sink, &ui);
        backup.close();
        return result;
    }

    LineSink sink;
    RecordingUI ui;
};

} // namespace

TEST_F(BackupRestore, SavedFilesComeBackByteForByteUnlessTheUserChangedThem) {
    std::string binary(100000, '\0');
    // The fixed seed gives the same bytes on every run. Random bytes bring zeros and line ends
    // with them, which would show up any handling of the content as text.
    std::mt19937 random(7);
    std::generate(binary.begin(), binary.end(), [&] { return static_cast<char>(random()); });
    writeHostFile("drive_c/App/binary.dat", binary);
    writeHostFile("drive_c/App/unchanged.txt", "original");
    writeHostFile("drive_c/App/changed.txt", "original");
    writeHostFile("drive_c/App/deleted.txt", "gone soon");
    writeHostFile("drive_c/App/empty.txt", "");
    {
        BackupFile backup;
        ASSERT_EQ(backup.create("C:\\backup.bak"), 0);
        KUtils::ErrorRecord* error = nullptr;
        for (const char* path : {"C:\\App\\binary.dat", "C:\\App\\unchanged.txt", "C:\\App\\changed.txt",
                                 "C:\\App\\deleted.txt", "C:\\App\\empty.txt"})
            ASSERT_EQ(backup.addFile(error, path, 1560, 0, false), nullptr) << path;
        ASSERT_EQ(backup.close(), 0);
    }
    // The installation replaced the files; the user changed one of them afterwards.
    std::filesystem::remove(host("drive_c/App/binary.dat"));
    std::filesystem::remove(host("drive_c/App/deleted.txt"));
    std::filesystem::remove(host("drive_c/App/empty.txt"));
    // The new text has another checksum than the saved one, which is how the restore knows that
    // the file was changed; unchanged.txt still matches.
    writeHostFile("drive_c/App/changed.txt", "the user's own text");

    ASSERT_EQ(restore(), 0);
    EXPECT_EQ(readHostFile("drive_c/App/binary.dat"), binary);
    EXPECT_EQ(readHostFile("drive_c/App/unchanged.txt"), "original");
    EXPECT_EQ(readHostFile("drive_c/App/changed.txt"), "the user's own text");
    EXPECT_EQ(readHostFile("drive_c/App/deleted.txt"), "gone soon");
    EXPECT_TRUE(hostExists("drive_c/App/empty.txt"));
    const std::vector<std::string> lines = sink.lines();
    EXPECT_TRUE(contains(lines, "Restored C:\\App\\binary.dat"));
    EXPECT_TRUE(contains(lines, "Saved check sum different than existing one for C:\\App\\changed.txt; skipping"));
    EXPECT_TRUE(contains(lines, "Zero saved size for C:\\App\\empty.txt; creating blank file"));
    EXPECT_TRUE(contains(ui.runningText, "Left C:\\App\\changed.txt"));
    EXPECT_TRUE(contains(ui.runningText, "Restore C:\\App\\deleted.txt"));
    EXPECT_EQ(ui.progress.back(), 100u);
    EXPECT_FALSE(hostExists("drive_c/App/binary.dat.partial"));
}

TEST_F(BackupRestore, AZeroSizeRecordLeavesAnExistingFileAlone) {
    writeHostFile("drive_c/App/a.txt", "kept");
    // A saved size of zero creates an empty file where none exists, but it must not empty a file
    // that is there.
    writeHostFile("drive_c/backup.bak", kMagic + record("C:\\App\\a.txt", "") + kEnd);
    EXPECT_EQ(restore(), 0);
    EXPECT_EQ(readHostFile("drive_c/App/a.txt"), "kept");
    // A backup without records is valid: nothing is restored and the result is 0.
    writeHostFile("drive_c/backup.bak", kMagic + kEnd);
    EXPECT_EQ(restore(), 0);
}

TEST_F(BackupRestore, ATruncatedBackupRestoresTheCompleteRecordsAndFails) {
    const std::string whole = kMagic + record("C:\\App\\a.txt", "first") + record("C:\\App\\b.txt", "second") + kEnd;
    const size_t secondStart = kMagic.size() + record("C:\\App\\a.txt", "first").size();
    // The second record starts with 2 + 13 + 8 + 4 = 27 bytes for name length, name, size and
    // checksum, so the cut at 30 leaves three of its six content bytes. The cut at 2 leaves only
    // the name length, and the cut at 1 half of it.
    for (size_t cut : {whole.size() - 1, whole.size() - 3, secondStart + 30, secondStart + 2, secondStart + 1}) {
        writeHostFile("drive_c/App/b.txt", "installed");
        // Removed in each round, so that its return is the work of this restore and not of the one
        // before.
        std::filesystem::remove(host("drive_c/App/a.txt"));
        writeHostFile("drive_c/backup.bak", whole.substr(0, cut));
        // Here -1 says that the restore is incomplete, not that nothing was done: the first record
        // is back.
        EXPECT_EQ(restore(), -1) << cut;
        EXPECT_EQ(readHostFile("drive_c/App/a.txt"), "first") << cut;
        // The short record never touches its target.
        if (cut < whole.size() - 3) {
            EXPECT_EQ(readHostFile("drive_c/App/b.txt"), "installed") << cut;
        }
        EXPECT_FALSE(hostExists("drive_c/App/b.txt.partial")) << cut;
    }
}

TEST_F(BackupRestore, ACorruptedSizeOrNameFailsBeforeAnythingIsWritten) {
    writeHostFile("drive_c/App/a.txt", "installed");
    const std::string name = std::string("C:\\App\\a.txt") + '\0';
    // Each case begins with the right magic, so the backup opens and the damage has to be noticed
    // while the first record is read, before its lengths are relied on.
    const std::string cases[] = {
        // A size far beyond the file.
        kMagic + le(name.size(), 2) + name + le(1ull << 40, 8) + le(0, 4) + "abc" + kEnd,
        // A name longer than any path buffer.
        kMagic + le(60000, 2) + std::string(100, 'x'),
        // A name without its zero at the end.
        kMagic + le(name.size(), 2) + "C:\\App\\a.txtX" + le(3, 8) + le(0, 4) + "abc" + kEnd,
        // A name length of zero.
        kMagic + le(0, 2) + kEnd,
    };
    for (const std::string& corrupted : cases) {
        writeHostFile("drive_c/backup.bak", corrupted);
        EXPECT_EQ(restore(), -1);
        EXPECT_EQ(readHostFile("drive_c/App/a.txt"), "installed");
    }
}

TEST_F(BackupRestore, ARecordWhosePathIsNotAbsoluteOrClimbsIsRefusedAndTheOthersRestored) {
    // Makes the folder C:\App, without which good.txt could not be written.
    writeHostFile("drive_c/App/.keep", "");
    writeHostFile("drive_c/backup.bak", kMagic + record("..\\evil.txt", "x") + record("C:\\App\\..\\..\\evil.txt", "x") +
                                            record("App\\relative.txt", "x") + record("C:\\App\\good.txt", "good") +
                                            kEnd);
    // The three refused records make the result -1, although the last record is restored.
    EXPECT_EQ(restore(), -1);
    EXPECT_EQ(readHostFile("drive_c/App/good.txt"), "good");
    EXPECT_FALSE(hostExists("drive_c/evil.txt"));
    // Two steps up from App would leave the drive, so the folder that holds drive_c is checked as
    // well.
    EXPECT_FALSE(hostExists("evil.txt"));
    EXPECT_FALSE(hostExists("drive_c/App/relative.txt"));
}

TEST_F(BackupRestore, ARecordNamingTheHostOrAMissingDriveIsRefusedEvenWhereTheHostMayBeWritten) {
    HostSentinel sentinel(folder_ + "/sentinel");
    // The person may have named this folder on the command line: a backup still may not name it.
    ASSERT_EQ(Platform::allowHostFolder(onDriveZ(sentinel.folder())), 0u);
    const std::string onHost = onDriveZ(sentinel.folder()) + "\\new.txt";
    writeHostFile("drive_c/App/.keep", "");
    writeHostFile("drive_c/backup.bak", kMagic + record(onHost, "planted") + record("Q:\\x.txt", "x") +
                                            record("C:\\App\\good.txt", "good") + kEnd);
    EXPECT_EQ(restore(), -1);
    // The allowance was made through Platform and not through the fixture, so the test takes it
    // back itself, before the checks.
    Platform::withdrawHostAllowances();
    EXPECT_EQ(readHostFile("drive_c/App/good.txt"), "good");
    EXPECT_EQ(sentinel.snapshot(), sentinel.before());
    EXPECT_TRUE(contains(sink.lines(), "Refusing to restore " + onHost + ": the path is not on a drive of the machine"));
    EXPECT_TRUE(contains(sink.lines(), "Refusing to restore Q:\\x.txt: the path is not on a drive of the machine"));
}

TEST_F(BackupRestore, ATargetThatCannotBeReplacedIsReportedKeptAndFailsTheRestore) {
    // The text is the same as in the record, so the file is not passed over as changed by the user
    // and the restore gets as far as the lock.
    writeHostFile("drive_c/App/a.txt", "original");
    writeHostFile("drive_c/backup.bak", kMagic + record("C:\\App\\a.txt", "original") + kEnd);
    ASSERT_EQ(machine_->lockPath("C:\\App\\a.txt"), 0u);
    EXPECT_EQ(restore(), -1);
    EXPECT_EQ(readHostFile("drive_c/App/a.txt"), "original");
    EXPECT_TRUE(contains(sink.lines(), "FAILED to restore C:\\App\\a.txt"));
    EXPECT_TRUE(contains(ui.runningText, "FAILED to restore C:\\App\\a.txt"));
    EXPECT_FALSE(hostExists("drive_c/App/a.txt.partial"));
}

TEST_F(BackupRestore, AnEmptyFileThatCannotBeCreatedIsReportedAndFailsTheRestore) {
    writeHostFile("drive_c/App/.keep", "");
    // The restore makes no folders; a locked path cannot be opened for writing.
    writeHostFile("drive_c/backup.bak", kMagic + record("C:\\Missing\\empty.txt", "") +
                                            record("C:\\App\\locked.txt", "") + record("C:\\App\\blank.txt", "") +
                                            kEnd);
    // No file exists at this path yet; the lock on the path is enough to keep one from being
    // created.
    ASSERT_EQ(machine_->lockPath("C:\\App\\locked.txt"), 0u);
    // Two of the three records fail, yet blank.txt, the last one, is still created.
    EXPECT_EQ(restore(), -1);
    EXPECT_TRUE(hostExists("drive_c/App/blank.txt"));
    EXPECT_FALSE(hostExists("drive_c/Missing/empty.txt"));
    EXPECT_FALSE(hostExists("drive_c/App/locked.txt"));
    for (const char* path : {"C:\\Missing\\empty.txt", "C:\\App\\locked.txt"}) {
        EXPECT_TRUE(contains(sink.lines(), std::string("FAILED to restore ") + path)) << path;
        EXPECT_TRUE(contains(ui.runningText, std::string("FAILED to restore ") + path)) << path;
        // The line about a blank file may be written only once the file exists, or the log would
        // name a file that is not there.
        EXPECT_FALSE(contains(sink.lines(), std::string("Zero saved size for ") + path + "; creating blank file"))
            << path;
    }
    EXPECT_TRUE(contains(sink.lines(), "Zero saved size for C:\\App\\blank.txt; creating blank file"));
    EXPECT_TRUE(contains(ui.runningText, "Restore C:\\App\\blank.txt"));
}

TEST_F(BackupRestore, ABackupThatIsNotOpenForReadingIsNotRestored) {
    BackupFile backup;
    EXPECT_EQ(restoreBackup(backup, &sink, &ui), -1);
    ASSERT_EQ(backup.create("C:\\backup.bak"), 0);
    // Being open is not enough: a backup in write mode is refused as well.
    EXPECT_EQ(restoreBackup(backup, &sink, &ui), -1);
}

// Only the form of a path is judged here. Q:\x.txt has the right form too, yet the restore refuses
// it because of its drive.
TEST(BackupRestorePaths, OnlyAbsolutePathsWithoutDotComponentsAreRestorable) {
    const struct {
        const char* path;
        bool restorable;
    } cases[] = {
        {"C:\\App\\a.txt", true},       {"c:/App/a.txt", true},          {"\\\\server\\share\\a.txt", true},
        {"C:\\App\\..\\a.txt", false},  {"C:\\App\\.\\a.txt", false},    {"..\\a.txt", false},
        {"App\\a.txt", false},          {"C:a.txt", false},              {"\\a.txt", false},
        {"C:\\", false},                {"C:\\App\\\\a.txt", false},     {"C:\\App\\", false},
        {"", false},                    {"C:\\App\\..", false},          {"C:\\App\\a..txt", true},
    };
    for (const auto& test : cases)
        EXPECT_EQ(isRestorablePath(test.path), test.restorable) << test.path;
    EXPECT_FALSE(isRestorablePath(nullptr));
}
