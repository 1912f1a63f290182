// BackupFile: the file that keeps the previous content of the files an installation replaces, so that
// an uninstallation or a revert can put them back. After a 39-byte magic come records of a 16-bit name
// length (its terminating zero counted), the zero-terminated UTF-8 path, a 64-bit content size, a 32-bit
// checksum and the content; a name length of 1 ends the file. All numbers are little-endian.
//
// A backup is written beside its target (under a name created exclusively, "<path>.partial") and moved
// over it in one step by close, so a backup that is dropped without close leaves nothing behind, and one
// that cannot be put in place stays whole under its partial name.
//
//   BackupFile backup;
//   backup.create("C:\\Temp\\kli1.TMP");
//   KUtils::ErrorRecord* error = nullptr;
//   if (backup.addFile(error, "C:\\App\\app.ini", Installer::kPathSize, 0, false)) ...
//   backup.close();                                  // end record, then the file takes its name
#pragma once

#include <cstdint>
#include <string>

#include "core/ErrorChain.h"
#include "core/PFileStream.h"

class BackupFile : public PFileStream {
public:
    // Modes.
    static constexpr int32_t kModeNone = 0;
    static constexpr int32_t kModeRead = 1;
    static constexpr int32_t kModeWrite = 2;

    static constexpr const char* kMagicLine = "Tarvo Software installer backup file.\n";
    static constexpr uint32_t kMagicLineLength = 38;
    static constexpr uint32_t kMagicSize = 39;  // the line and one zero byte
    static constexpr uint32_t kChunkSize = 32768;
    static constexpr uint16_t kEndRecordNameLength = 1;
    // The longest name a record may hold, its zero included (the installation's path buffers).
    static constexpr uint32_t kMaxNameLength = 1560;

    BackupFile() = default;
    // A backup still being written is dropped: its partial file is deleted.
    ~BackupFile() override;

    // Starts a new backup at `path` (mode 2) and writes the magic: 0, or -1 when a backup is open already
    // or the file cannot be created (the error flag is then set).
    int32_t create(const char* path);
    // Opens a backup for reading (mode 1) and checks its magic: 0 when it matches; -1 when a backup is
    // open already, the file does not open (mode back to 0), or the magic differs or is short (the file
    // stays open in mode 1).
    int32_t openForRead(const char* path);
    // Appends the record of one file; its checksum is computed unless `checksumGiven`. A file that is
    // itself a backup file is not added (success). The name is `path` up to `nameLimit` bytes. A failed
    // record sets the error flag and is dropped again, so the backup stays whole up to the last complete
    // record. Errors, source "BackupFile::addFile": "Not in write mode", "There is a previous error",
    // "Error writing file name", "Error writing file size", "Error writing check sum", "Error opening
    // file", "Error copying stream", "Copy stream mismatch: wanted %i bytes, read %i, written %i".
    KUtils::ErrorRecord* addFile(KUtils::ErrorRecord*& error, const char* path, uint32_t nameLimit,
                                 uint32_t checksum, bool checksumGiven);
    // In write mode writes the end record and puts the file in place; closes in any open mode. The mode
    // becomes 0 and the error flag is cleared. 0, or -1 when a written backup could not be put in place
    // (it is then kept under partialPath()).
    int32_t close();

    int32_t mode() const { return mode_; }
    bool hasError() const { return errorFlag_ != 0; }
    const std::string& partialPath() const { return partialPath_; }

    // True when the file's first bytes are the 38 characters of the magic line; false for a null path, a
    // file that does not open or a shorter file.
    static bool isBackupFile(const char* path);
    // The checksum of a file's content read in chunks of 32,768 bytes; 0 when the file does not open.
    static uint32_t fileChecksum(const char* path);

private:
    // Drops a half-written record: back to its start, the rest cut off, the error flag set.
    void dropRecord(int64_t recordStart);
    // Closes the stream and deletes the partial file of a backup being written.
    void discard();

    int32_t mode_ = kModeNone;
    int32_t errorFlag_ = 0;
    std::string targetPath_;   // where a written backup goes at close
    std::string partialPath_;  // where it is written until then
};
