/*
 * Pins down the backup file format and the life of a BackupFile. A backup is a magic text, records
 * of name, size, checksum and content, and an end record. create opens it for writing under a
 * partial name, addFile appends records, and close writes the end record and moves the file to its
 * real name; an object dropped without close removes its partial file. The object holds one file
 * at a time, and after a failed addFile it refuses further files until it is closed.
 */
#include "actions/BackupFile.h"

#include <gtest/gtest.h>

#include <string>

#include "actions/BackupFileChecksum.h"
#include "tests/actions/ActionLogTestSupport.h"
#include "tests/actions/BackupTestSupport.h"

TEST(BackupFileChecksum, StartsWithTheSizeAndFoldsInWordsThenTheRemainingBytes) {
    // The sum starts as the size and takes in each four-byte word, low byte first, by exclusive
    // or, then the bytes left over: 5 ^ 0x44434241 ^ 0x45 = 0x44434201.
    EXPECT_EQ(BackupFileChecksum::of("ABCDE", 5), 0x44434201u);
    EXPECT_EQ(BackupFileChecksum::of("", 0), 0u);
    EXPECT_EQ(BackupFileChecksum::of("ABCD", 4), 0x44434241u ^ 4u);
    // The size of the whole content has to be known before the first piece. That piece is a whole
    // number of words, so the words fall in the same places as in one pass over all nine bytes.
    BackupFileChecksum chunked(9);
    chunked.add("ABCD", 4);
    chunked.add("EFGHI", 5);
    EXPECT_EQ(chunked.value(), BackupFileChecksum::of("ABCDEFGHI", 9));
}

using BackupFileWriting = TemporaryMachine;

TEST_F(BackupFileWriting, ABackupWithoutRecordsIsTheMagicAndTheEndRecord) {
    BackupFile backup;
    ASSERT_EQ(backup.create("C:\\backup.bak"), 0);
    // Refused because a backup is already open; the first one carries on and closes normally.
    EXPECT_EQ(backup.create("C:\\other.bak"), -1);
    EXPECT_EQ(backup.close(), 0);
    EXPECT_EQ(readHostFile("drive_c/backup.bak"), kMagic + kEnd);
    EXPECT_TRUE(BackupFile::isBackupFile("C:\\backup.bak"));
    EXPECT_FALSE(hostExists("drive_c/backup.bak.partial"));
}

TEST_F(BackupFileWriting, ARecordHoldsTheNameSizeChecksumAndContent) {
    writeHostFile("drive_c/Data/a.txt", "ABCDE");
    writeHostFile("drive_c/Data/empty.txt", "");
    BackupFile backup;
    ASSERT_EQ(backup.create("C:\\backup.bak"), 0);
    KUtils::ErrorRecord* error = nullptr;
    ASSERT_EQ(backup.addFile(error, "C:\\Data\\a.txt", 1560, 0, false), nullptr);
    // With true the given 0x1234 is stored as the checksum. With false, as above, the given value
    // is ignored and the sum is taken from the content.
    ASSERT_EQ(backup.addFile(error, "C:\\Data\\empty.txt", 1560, 0x1234, true), nullptr);
    ASSERT_EQ(backup.close(), 0);
    const std::string first = std::string("C:\\Data\\a.txt") + '\0';
    const std::string second = std::string("C:\\Data\\empty.txt") + '\0';
    // The name length counts the zero byte: C:\Data\a.txt has 13 characters, so the field holds
    // 14. The size takes eight bytes and the checksum four.
    EXPECT_EQ(readHostFile("drive_c/backup.bak"),
              kMagic + le(first.size(), 2) + first + le(5, 8) + le(0x44434201u, 4) + "ABCDE" +
                  le(second.size(), 2) + second + le(0, 8) + le(0x1234, 4) + kEnd);
    EXPECT_EQ(BackupFile::fileChecksum("C:\\Data\\a.txt"), 0x44434201u);
    // Zero is also the checksum of an empty file, so the value alone does not tell a missing file
    // from an empty one.
    EXPECT_EQ(BackupFile::fileChecksum("C:\\Data\\missing.txt"), 0u);
}

TEST_F(BackupFileWriting, AFailedRecordRefusesTheRestAndTheBackupStaysWhole) {
    writeHostFile("drive_c/Data/a.txt", "content");
    BackupFile backup;
    KUtils::ErrorRecord* error = nullptr;
    EXPECT_NE(backup.addFile(error, "C:\\Data\\a.txt", 1560, 0, false), nullptr);
    EXPECT_STREQ(error->message, "Not in write mode");
    KUtils::releaseError(error);

    ASSERT_EQ(backup.create("C:\\backup.bak"), 0);
    ASSERT_EQ(backup.addFile(error, "C:\\Data\\a.txt", 1560, 0, false), nullptr);
    EXPECT_NE(backup.addFile(error, "C:\\Data\\missing.txt", 1560, 0, false), nullptr);
    EXPECT_STREQ(error->source, "BackupFile::addFile");
    EXPECT_STREQ(error->message, "Error opening file");
    KUtils::releaseError(error);
    // The same file was accepted before; the earlier failure is what turns it down now.
    EXPECT_NE(backup.addFile(error, "C:\\Data\\a.txt", 1560, 0, false), nullptr);
    EXPECT_STREQ(error->message, "There is a previous error");
    KUtils::releaseError(error);
    EXPECT_TRUE(backup.hasError());
    // Closing succeeds in spite of the failed record and clears the error, so hasError has to be
    // asked before it.
    ASSERT_EQ(backup.close(), 0);
    EXPECT_FALSE(backup.hasError());
    const std::string name = std::string("C:\\Data\\a.txt") + '\0';
    EXPECT_EQ(readHostFile("drive_c/backup.bak"), kMagic + le(name.size(), 2) + name + le(7, 8) +
                                                      le(BackupFile::fileChecksum("C:\\Data\\a.txt"), 4) +
                                                      "content" + kEnd);
}

TEST_F(BackupFileWriting, ABackupFileIsNotPutIntoABackup) {
    writeHostFile("drive_c/Data/a.txt", "x");
    {
        BackupFile inner;
        ASSERT_EQ(inner.create("C:\\Data\\inner.bak"), 0);
        inner.close();
    }
    BackupFile backup;
    ASSERT_EQ(backup.create("C:\\backup.bak"), 0);
    KUtils::ErrorRecord* error = nullptr;
    // A null result does not mean that the file was stored: a backup file is skipped without an
    // error, and a caller who needs it has to keep it some other way.
    EXPECT_EQ(backup.addFile(error, "C:\\Data\\inner.bak", 1560, 0, false), nullptr);
    EXPECT_EQ(backup.addFile(error, "C:\\Data\\a.txt", 1560, 0, false), nullptr);
    backup.close();
    const std::string name = std::string("C:\\Data\\a.txt") + '\0';
    EXPECT_EQ(readHostFile("drive_c/backup.bak"),
              kMagic + le(name.size(), 2) + name + le(1, 8) + le(1u ^ 'x', 4) + "x" + kEnd);
}

TEST_F(BackupFileWriting, ADroppedBackupLeavesNothingBehind) {
    writeHostFile("drive_c/Data/a.txt", "content");
    {
        BackupFile backup;
        ASSERT_EQ(backup.create("C:\\backup.bak"), 0);
        KUtils::ErrorRecord* error = nullptr;
        ASSERT_EQ(backup.addFile(error, "C:\\Data\\a.txt", 1560, 0, false), nullptr);
    }
    EXPECT_FALSE(hostExists("drive_c/backup.bak"));
    EXPECT_FALSE(hostExists("drive_c/backup.bak.partial"));
}

TEST_F(BackupFileWriting, OpeningForReadingChecksTheMagic) {
    writeHostFile("drive_c/bad.bak", "Tarvo Software installer backup file!\n" + std::string(1, '\0'));
    writeHostFile("drive_c/short.bak", "Tarvo");
    BackupFile backup;
    EXPECT_EQ(backup.openForRead("C:\\missing.bak"), -1);
    EXPECT_EQ(backup.mode(), BackupFile::kModeNone);
    EXPECT_EQ(backup.openForRead("C:\\bad.bak"), -1);
    // Unlike a missing file, a wrong magic leaves the object in read mode, so it has to be closed
    // before it opens another file.
    EXPECT_EQ(backup.mode(), BackupFile::kModeRead);
    EXPECT_EQ(backup.openForRead("C:\\bad.bak"), -1);
    backup.close();
    EXPECT_EQ(backup.openForRead("C:\\short.bak"), -1);
    backup.close();
    EXPECT_FALSE(BackupFile::isBackupFile("C:\\bad.bak"));
    EXPECT_FALSE(BackupFile::isBackupFile("C:\\short.bak"));
    EXPECT_FALSE(BackupFile::isBackupFile(nullptr));
}

TEST_F(BackupFileWriting, ABackupThatCannotTakeItsPlaceLeavesTheOlderFileWhole) {
    writeHostFile("drive_c/backup.bak", "an older backup");
    BackupFile backup;
    ASSERT_EQ(backup.create("C:\\backup.bak"), 0);
    // The new file cannot be moved (another program holds it): the older one must still be there.
    ASSERT_EQ(machine_->lockPath("C:\\backup.bak.partial"), 0u);
    EXPECT_EQ(backup.close(), -1);
    EXPECT_EQ(readHostFile("drive_c/backup.bak"), "an older backup");

    // The new backup stays whole under its partial name, and the next one takes another name.
    EXPECT_EQ(readHostFile("drive_c/backup.bak.partial"), kMagic + kEnd);
    ASSERT_EQ(machine_->unlockPath("C:\\backup.bak.partial"), 0u);
    // The failed close left the object free for a new create. The earlier partial file still holds
    // its name, so this backup is written as backup.bak.1.partial.
    ASSERT_EQ(backup.create("C:\\backup.bak"), 0);
    EXPECT_EQ(backup.close(), 0);
    EXPECT_EQ(readHostFile("drive_c/backup.bak"), kMagic + kEnd);
    EXPECT_FALSE(hostExists("drive_c/backup.bak.1.partial"));
}
