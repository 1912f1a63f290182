#include "actions/BackupRestore.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "actions/BackupFile.h"
#include "core/PConsole.h"
#include "description/InstallerUI.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

constexpr uint32_t kNameBufferSize = BackupFile::kMaxNameLength;
constexpr int32_t kRunningTextSize = 1560;
constexpr const char* kPartialSuffix = ".partial";

bool isSeparator(char c) { return c == '\\' || c == '/'; }

uint64_t readLittleEndian(const uint8_t* bytes, int count) {
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

struct RecordHeader {
    char name[kNameBufferSize] = {};
    uint64_t size = 0;
    uint32_t checksum = 0;
    bool isEnd = false;
};

// Reads one record's name, size and checksum: false on a short or malformed record.
bool readRecordHeader(BackupFile& backup, RecordHeader& header) {
    KUtils::ErrorRecord* error = nullptr;
    uint8_t length[2] = {};
    if (backup.ReadBuffer(error, length, 2)) {
        KUtils::releaseError(error);
        return false;
    }
    const uint32_t nameLength = static_cast<uint32_t>(readLittleEndian(length, 2));
    if (nameLength == BackupFile::kEndRecordNameLength) {
        // The end record's empty name is read like any other: a backup cut inside it is incomplete.
        char zero = 1;
        header.isEnd = !backup.ReadBuffer(error, &zero, 1) && zero == '\0';
        KUtils::releaseError(error);
        return header.isEnd;
    }
    if (nameLength == 0 || nameLength > kNameBufferSize)
        return false;
    uint8_t fields[12] = {};
    const bool read = !backup.ReadBuffer(error, header.name, nameLength) && !backup.ReadBuffer(error, fields, 12);
    KUtils::releaseError(error);
    // The name is zero-terminated exactly at its end.
    if (!read || header.name[nameLength - 1] != '\0' || std::strlen(header.name) != nameLength - 1)
        return false;
    header.size = readLittleEndian(fields, 8);
    header.checksum = static_cast<uint32_t>(readLittleEndian(fields + 8, 4));
    return true;
}

bool fileOpensForReading(const char* path) {
    PFileStream file;
    KUtils::ErrorRecord* error = nullptr;
    const bool opened = !file.OpenWithAccess(error, path, PFileStream::kGenericRead, PFileStream::kShareRead,
                                             PFileStream::kOpenExisting);
    KUtils::releaseError(error);
    return opened;
}

bool createEmptyFile(const char* path) {
    PFileStream file;
    KUtils::ErrorRecord* error = nullptr;
    const bool created = !file.OpenWithAccess(error, path, PFileStream::kGenericWrite, 0,
                                              PFileStream::kCreateAlways) &&
                         !file.Close(error);
    KUtils::releaseError(error);
    return created;
}

// Copies `size` bytes of the backup into a file beside `path` and renames it into place. On a short
// copy the partial file is deleted and the target left as it was: false.
bool writeSavedContent(BackupFile& backup, const char* path, uint64_t size) {
    const std::string partial = std::string(path) + kPartialSuffix;
    PFileStream target;
    KUtils::ErrorRecord* error = nullptr;
    int64_t totalRead = 0;
    int64_t totalWritten = 0;
    bool copied = !target.OpenWithAccess(error, partial.c_str(), PFileStream::kGenericWrite, 0,
                                         PFileStream::kCreateAlways) &&
                  !copyStreamData(error, target, backup, static_cast<int64_t>(size), totalRead, totalWritten,
                                  static_cast<int32_t>(BackupFile::kChunkSize)) &&
                  totalRead == static_cast<int64_t>(size) && totalWritten == totalRead;
    if (target.GetOpenCount() > 0 && target.Close(error))
        copied = false;
    KUtils::releaseError(error);
    // The installation wrote its copy over the user's file in place, so the target still carries the user's
    // read-only attribute: the restored file takes it over. A read-only target cannot be replaced on
    // Windows, so the attribute is cleared for the move and set again afterwards, also when the move fails.
    const uint32_t attributes = Platform::getFileAttributes(path);
    const bool readOnly = attributes != Platform::kInvalidFileAttributes &&
                          (attributes & Platform::kFileAttributeReadOnly) != 0;
    if (copied && readOnly && Platform::setFileReadOnly(path, false) != 0)
        copied = false;
    // Moved over the target in one step: until then, and on failure, the target stays as it was.
    const bool moved = copied && Platform::replaceFile(partial, path) == 0;
    if (readOnly)
        Platform::setFileReadOnly(path, true);
    if (!moved) {
        Platform::deleteFile(partial);
        return false;
    }
    return true;
}

class RestoreRun {
public:
    RestoreRun(BackupFile& backup, PConsole* logSink, InstallerUI* ui, bool overChanges)
        : backup_(backup), logSink_(logSink), ui_(ui), total_(backup.GetSize()), overChanges_(overChanges) {}

    int32_t run();

private:
    // False when the stream cannot go on (a short record).
    bool restoreRecord(const RecordHeader& header, bool post);
    bool skipContent(uint64_t size);
    void show(const char* lead, const char* path, bool post);
    void log(const char* format, const char* path) {
        if (logSink_)
            logSink_->print(format, path);
    }

    BackupFile& backup_;
    PConsole* logSink_;
    InstallerUI* ui_;
    int64_t total_;
    bool overChanges_;
    bool failed_ = false; // a record was refused or could not be written back
};

int32_t RestoreRun::run() {
    KUtils::ErrorRecord* error = nullptr;
    if (backup_.mode() != BackupFile::kModeRead || backup_.GetOpenCount() <= 0 || total_ < 0 ||
        backup_.Seek(error, BackupFile::kMagicSize)) {
        KUtils::releaseError(error);
        return -1;
    }
    for (uint32_t counter = 0;; ++counter) {
        RecordHeader header;
        if (!readRecordHeader(backup_, header))
            return -1;
        if (header.isEnd) {
            if (ui_)
                ui_->appendRunningText(nullptr, true);
            return failed_ ? -1 : 0;
        }
        if (!restoreRecord(header, counter % 32 == 31))
            return -1;
    }
}

bool RestoreRun::skipContent(uint64_t size) {
    KUtils::ErrorRecord* error = nullptr;
    const bool skipped = !backup_.SeekOff(error, static_cast<int64_t>(size));
    KUtils::releaseError(error);
    return skipped;
}

bool RestoreRun::restoreRecord(const RecordHeader& header, bool post) {
    const int64_t position = backup_.GetPosition();
    // A size beyond what the file still holds is a truncated or corrupted backup.
    if (position < 0 || header.size > static_cast<uint64_t>(total_ - position))
        return false;
    const char* path = header.name;
    if (!isRestorablePath(path)) {
        log("Refusing to restore %s: the path is not an absolute path of its own", path);
        failed_ = true;
        return skipContent(header.size);
    }
    if (!isMachinePath(path)) {
        log("Refusing to restore %s: the path is not on a drive of the machine", path);
        failed_ = true;
        return skipContent(header.size);
    }
    if (ui_)
        ui_->refreshUnlessInstalling();
    const uint32_t current = BackupFile::fileChecksum(path);
    const bool exists = current != 0 || fileOpensForReading(path);
    // An empty file that the installation replaced is emptied again while it holds what was installed; an
    // existing empty one is left as it is.
    const bool emptyAgain = exists && PFileStream::GetSizeByName(path) > 0 && (overChanges_ || current == header.checksum);
    if (header.size == 0 && !emptyAgain) {
        if (exists)
            return true;
        if (createEmptyFile(path)) {
            log("Zero saved size for %s; creating blank file", path);
            show("Restore ", path, post);
        } else {
            log("FAILED to restore %s", path);
            failed_ = true;
            show("FAILED to restore ", path, post);
        }
        return true;
    }
    if (exists && current != header.checksum && !overChanges_) {
        log("Saved check sum different than existing one for %s; skipping", path);
        if (!skipContent(header.size))
            return false;
        show("Left ", path, post);
        return true;
    }
    const bool written = writeSavedContent(backup_, path, header.size);
    // The stream must stand behind the record whatever the target did.
    KUtils::ErrorRecord* error = nullptr;
    const bool inStep = !backup_.Seek(error, position + static_cast<int64_t>(header.size));
    KUtils::releaseError(error);
    if (!inStep)
        return false;
    if (written) {
        log("Restored %s", path);
    } else {
        log("FAILED to restore %s", path);
        failed_ = true;
    }
    show(written ? "Restore " : "FAILED to restore ", path, post);
    return true;
}

void RestoreRun::show(const char* lead, const char* path, bool post) {
    if (!ui_)
        return;
    char line[kRunningTextSize];
    std::snprintf(line, sizeof line, "%s%s", lead, path);
    ui_->appendRunningText(line, post);
    const int64_t position = backup_.GetPosition();
    if (total_ > 0 && position >= 0)
        ui_->setProgress(static_cast<uint32_t>((position * 100 + total_ - 1) / total_));
}

} // namespace

bool isRestorablePath(const char* path) {
    if (!path)
        return false;
    const char* rest = nullptr;
    if (((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) && path[1] == ':' &&
        isSeparator(path[2]))
        rest = path + 3;
    else if (isSeparator(path[0]) && isSeparator(path[1]) && path[2] && !isSeparator(path[2]))
        rest = path + 2;
    if (!rest || !*rest)
        return false;
    for (const char* component = rest; *component;) {
        const char* end = component;
        while (*end && !isSeparator(*end))
            ++end;
        const size_t length = static_cast<size_t>(end - component);
        if (length == 0 || (length == 1 && component[0] == '.') ||
            (length == 2 && component[0] == '.' && component[1] == '.'))
            return false;
        component = *end ? end + 1 : end;
        if (*end && !*component)
            return false; // a trailing separator names a folder, not a file
    }
    return true;
}

bool isMachinePath(const char* path) {
    return isRestorablePath(path) && Platform::isOnMachineDrive(path);
}

int32_t restoreBackup(BackupFile& backup, PConsole* logSink, InstallerUI* ui, bool overChanges) {
    return RestoreRun(backup, logSink, ui, overChanges).run();
}
