/*
 * Saves the files of an earlier installation and brings them back. backupInstalledFiles reads that
 * installation's action log, puts its files and shortcuts into a backup and lists its directories
 * in a second file; unpackApplicationBackup uses both to build folders and files again. Backup
 * files found among the records are copied aside and kept as pairs of old path and copy. A file
 * that cannot be saved goes to the error list without failing the whole backup, whereas a missing
 * log or a backup that cannot be written does fail it.
 */
#include "actions/BackupFileSteps.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "actions/BackupFile.h"
#include "actions/BackupFileChecksum.h"
#include "description/InstallerRecords.h"
#include "tests/actions/ActionLogTestSupport.h"
#include "tests/support/HostSentinel.h"

using BackupFileSteps = ActionLogMachine;

TEST_F(BackupFileSteps, TheFilesOfAnEarlierInstallationAreSavedAndUnpackedAgain) {
    writeHostFile("drive_c/Old/bin/app.exe", "program");
    writeHostFile("drive_c/Old/App.lnk", "shortcut");
    {
        // A backup without records is still a real backup file, which is enough for saved.bak to
        // be treated as one.
        BackupFile inner;
        ASSERT_EQ(inner.create("C:\\Old\\saved.bak"), 0);
        inner.close();
    }
    // Read now, because the folder is deleted before the copy is compared with these bytes.
    const std::string innerBackup = readHostFile("drive_c/Old/saved.bak");
    writeHostFile("drive_c/Old/install.log",
                  "C:\\Old\\install.xml\r\nC:\\Old\\backup.bak\r\nNUMVARS\t0\r\nDIR\t2\tC:\\Old\\bin\\\r\n"
                  "DIR\t1\tC:\\Old\\data\\\r\nDIR\t1\t..\\outside\\\r\nFILE\tCREATE\tC:\\Old\\bin\\app.exe\r\n"
                  "FILE\tOVER\tC:\\Old\\missing.txt\r\nFILE\tOVER\tC:\\Old\\saved.bak\r\n"
                  "SHORTCUT\tCREATE\tC:\\Old\\App.lnk\r\nFILE\tCREATE\r\n");
    RecordingUI ui;
    ASSERT_TRUE(installer.backupInstalledFiles(&ui, "C:\\Temp1.bak", "C:\\Temp1.dirs", "C:\\Old\\install.log"));
    // The DIR paths are listed as the log has them, even the relative one, which is passed over
    // only when the backup is unpacked.
    EXPECT_EQ(readHostFile("drive_c/Temp1.dirs"), "C:\\Old\\bin\\\r\nC:\\Old\\data\\\r\n..\\outside\\\r\n");
    // Only the missing file is an error. The FILE record without a path adds none.
    ASSERT_EQ(installer.getErrorList()->count, 1);
    EXPECT_STREQ((*installer.getErrorList())[0].text, "FAILED to back up C:\\Old\\missing.txt: File does not exist");
    EXPECT_EQ(ui.runningText.front(), "Back up C:\\Old\\bin\\app.exe");
    EXPECT_EQ(ui.progress.back(), 38u); // three of the four FILE records name a file
    ASSERT_EQ(installer.backupPairs().count, 1);
    EXPECT_STREQ(PString::text(installer.backupPairs()[0].first), "C:\\Old\\saved.bak");

    // With the whole folder gone, what exists afterwards has to come from the backup. The data
    // folder was never on the disk, so finding it later shows that the directories file is used.
    std::filesystem::remove_all(host("drive_c/Old"));
    UninstallBackup item;
    PString::assign(item.applicationName, "Old");
    PString::assign(item.filesBackupPath, "C:\\Temp1.bak");
    PString::assign(item.directoriesBackupPath, "C:\\Temp1.dirs");
    EXPECT_TRUE(installer.unpackApplicationBackup(&ui, item));
    EXPECT_EQ(readHostFile("drive_c/Old/bin/app.exe"), "program");
    EXPECT_EQ(readHostFile("drive_c/Old/App.lnk"), "shortcut");
    EXPECT_TRUE(hostExists("drive_c/Old/data"));
    EXPECT_FALSE(hostExists("drive_c/outside"));
    EXPECT_FALSE(hostExists("drive_c/Old/saved.bak")); // copied aside, not put into the backup
    const char* copy = PString::text(installer.backupPairs()[0].second);
    EXPECT_TRUE(BackupFile::isBackupFile(copy));
    EXPECT_EQ(BackupFile::fileChecksum(copy), BackupFileChecksum::of(innerBackup.data(), innerBackup.size()));
}

// Each step supplies what the one before lacked, first the texts and then the directories file, so
// the last unpacking fails on the missing C:\none.bak.
TEST_F(BackupFileSteps, UnpackingNeedsAllThreeTextsAndTheDirectoriesFile) {
    RecordingUI ui;
    UninstallBackup item;
    EXPECT_FALSE(installer.unpackApplicationBackup(&ui, item));
    PString::assign(item.applicationName, "Old");
    PString::assign(item.filesBackupPath, "C:\\none.bak");
    PString::assign(item.directoriesBackupPath, "C:\\none.dirs");
    EXPECT_FALSE(installer.unpackApplicationBackup(&ui, item));
    writeHostFile("drive_c/none.dirs", "");
    EXPECT_FALSE(installer.unpackApplicationBackup(&ui, item));
    EXPECT_FALSE(installer.backupInstalledFiles(&ui, "C:\\a.bak", "C:\\a.dirs", "C:\\missing.log"));
}

TEST_F(BackupFileSteps, LogLinesOfAnyLengthAreReadWhole) {
    // A path longer than a line buffer: read in pieces, its tail would pass for a record of its own.
    std::string folder = "drive_c/Old";
    std::string path = "C:\\Old";
    // Ten folders of 153 letters and a separator add 1540 characters to the 6 of C:\Old; with
    // \app.exe the name has 1554.
    for (int i = 0; i < 10; ++i) {
        folder += "/" + std::string(153, static_cast<char>('a' + i));
        path += "\\" + std::string(153, static_cast<char>('a' + i));
    }
    ASSERT_LT((path + "\\app.exe").size(), BackupFile::kMaxNameLength); // a name a backup can hold
    writeHostFile(folder + "/app.exe", "program");
    writeHostFile("drive_c/Old/install.log", "C:\\Old\\install.xml\r\nC:\\Old\\backup.bak\r\nNUMVARS\t0\r\n"
                                             "FILE\tCREATE\t" + path + "\\app.exe\r\nDIR\t10\t" + path + "\\\r\n");
    RecordingUI ui;
    ASSERT_TRUE(installer.backupInstalledFiles(&ui, "C:\\Temp1.bak", "C:\\Temp1.dirs", "C:\\Old\\install.log"));
    EXPECT_EQ(installer.getErrorList()->count, 0);
    // A single entry shows that no part of the long line was taken for another record.
    EXPECT_EQ(ui.runningText, std::vector<std::string>{"Back up " + path + "\\app.exe"});
    EXPECT_EQ(readHostFile("drive_c/Temp1.dirs"), path + "\\\r\n");
}

TEST_F(BackupFileSteps, ABackupThatCannotBeCreatedOrPutInPlaceFails) {
    writeHostFile("drive_c/Old/install.log", "C:\\Old\\install.xml\r\nC:\\Old\\backup.bak\r\nNUMVARS\t0\r\n"
                                             "DIR\t1\tC:\\Old\\data\\\r\n");
    RecordingUI ui;
    EXPECT_FALSE(installer.backupInstalledFiles(&ui, "C:\\No\\Such\\Folder\\a.bak", "C:\\Temp1.dirs",
                                                "C:\\Old\\install.log"));
    // The backup is written under this partial name before it gets its own, so a lock here keeps
    // Temp2.bak from appearing.
    ASSERT_EQ(machine_->lockPath("C:\\Temp2.bak.partial"), 0u);
    EXPECT_FALSE(installer.backupInstalledFiles(&ui, "C:\\Temp2.bak", "C:\\Temp2.dirs", "C:\\Old\\install.log"));
    EXPECT_FALSE(hostExists("drive_c/Temp2.bak"));
}

TEST_F(BackupFileSteps, ARecordNamingTheHostIsNotBackedUpButReported) {
    const std::string hostFile = folder_ + "/secret.txt";
    std::ofstream(hostFile) << "the host's own";
    const std::string onHost = onDriveZ(hostFile);
    writeHostFile("drive_c/Old/install.log", "C:\\Old\\install.xml\r\nC:\\Old\\backup.bak\r\nNUMVARS\t0\r\n"
                                             "FILE\tOVER\t" + onHost + "\r\n");
    RecordingUI ui;
    // The backup as a whole succeeds; the refused file shows in the error list.
    ASSERT_TRUE(installer.backupInstalledFiles(&ui, "C:\\Temp1.bak", "C:\\Temp1.dirs", "C:\\Old\\install.log"));
    ASSERT_EQ(installer.getErrorList()->count, 1);
    EXPECT_EQ(std::string((*installer.getErrorList())[0].text),
              "FAILED to back up " + onHost + ": the path is not on a drive of the machine");
    // The error text does not prove that the content stayed out, so the bytes of the backup are
    // searched as well.
    EXPECT_EQ(readHostFile("drive_c/Temp1.bak").find("the host's own"), std::string::npos);
}
