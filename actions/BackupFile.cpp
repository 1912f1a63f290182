#include "actions/BackupFile.h"

#include <cstring>
#include <string>
#include <vector>

#include "actions/BackupFileChecksum.h"
#include "actions/FileCommit.h"
#include "platform/Files.h"

namespace {

constexpr const char* kAddFile = "BackupFile::addFile";

void putLittleEndian(uint8_t* out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The magic line's literal ends with the zero byte that completes the 39 bytes.
static_assert(std::char_traits<char>::length(BackupFile::kMagicLine) + 1 == BackupFile::kMagicSize);

} // namespace

BackupFile::~BackupFile() {
    if (mode_ == kModeWrite)
        discard();
}

int32_t BackupFile::create(const char* path) {
    if (mode_ != kModeNone || !path || !*path)
        return -1;
    mode_ = kModeWrite;
    targetPath_ = path;
    KUtils::ErrorRecord* error = nullptr;
    // The partial file is made exclusively, so that two backups of one target never share it.
    if (FileCommit::createBeside(targetPath_, partialPath_) != 0 ||
        OpenWithAccess(error, partialPath_.c_str(), kGenericRead | kGenericWrite, 0, kCreateAlways)) {
        KUtils::releaseError(error);
        errorFlag_ = 1;
        return -1;
    }
    // A failed write of the magic shows when the backup is read.
    WriteBuffer(error, BackupFile::kMagicLine, kMagicSize);
    KUtils::releaseError(error);
    return 0;
}

int32_t BackupFile::openForRead(const char* path) {
    if (mode_ != kModeNone || !path)
        return -1;
    mode_ = kModeRead;
    KUtils::ErrorRecord* error = nullptr;
    if (OpenWithAccess(error, path, kGenericRead, kShareRead, kOpenExisting)) {
        KUtils::releaseError(error);
        mode_ = kModeNone;
        return -1;
    }
    uint8_t header[kMagicSize] = {};
    if (ReadBuffer(error, header, kMagicSize)) {
        KUtils::releaseError(error);
        return -1;
    }
    return std::memcmp(header, kMagicLine, kMagicSize) == 0 ? 0 : -1;
}

void BackupFile::dropRecord(int64_t recordStart) {
    errorFlag_ = 1;
    KUtils::ErrorRecord* ignored = nullptr;
    if (!Seek(ignored, recordStart))
        Truncate(ignored);
    KUtils::releaseError(ignored);
}

KUtils::ErrorRecord* BackupFile::addFile(KUtils::ErrorRecord*& error, const char* path, uint32_t nameLimit,
                                         uint32_t checksum, bool checksumGiven) {
    if (mode_ != kModeWrite)
        return KUtils::makeError(error, kAddFile, -1, "Not in write mode");
    if (errorFlag_)
        return KUtils::makeError(error, kAddFile, -1, "There is a previous error");
    if (!path || !*path)
        return KUtils::makeError(error, kAddFile, -1, "Error writing file name");
    if (isBackupFile(path))
        return error;

    const int64_t recordStart = GetPosition();
    const size_t nameBytes = strnlen(path, nameLimit);
    // The length field is 16 bits and readers hold names in the installation's path buffers.
    if (nameBytes + 1 > kMaxNameLength) {
        dropRecord(recordStart);
        return KUtils::makeError(error, kAddFile, -1, "Error writing file name");
    }
    uint8_t length[2];
    putLittleEndian(length, nameBytes + 1, 2);
    const char zero = '\0';
    KUtils::ErrorRecord* cause = nullptr;
    if (WriteBuffer(cause, length, 2) || WriteBuffer(cause, path, static_cast<uint32_t>(nameBytes)) ||
        WriteBuffer(cause, &zero, 1)) {
        dropRecord(recordStart);
        return KUtils::wrapError(error, cause, kAddFile, -1, "Error writing file name");
    }

    const int64_t size = GetSizeByName(path);
    if (size < 0) {
        dropRecord(recordStart);
        return KUtils::makeError(error, kAddFile, -1, "Error opening file");
    }
    uint8_t sizeField[8];
    putLittleEndian(sizeField, static_cast<uint64_t>(size), 8);
    if (WriteBuffer(cause, sizeField, 8)) {
        dropRecord(recordStart);
        return KUtils::wrapError(error, cause, kAddFile, -1, "Error writing file size");
    }
    uint8_t sumField[4];
    putLittleEndian(sumField, checksumGiven ? checksum : fileChecksum(path), 4);
    if (WriteBuffer(cause, sumField, 4)) {
        dropRecord(recordStart);
        return KUtils::wrapError(error, cause, kAddFile, -1, "Error writing check sum");
    }
    if (size == 0)
        return error;

    PFileStream source;
    if (source.OpenWithAccess(cause, path, kGenericRead, kShareRead, kOpenExisting)) {
        dropRecord(recordStart);
        return KUtils::wrapError(error, cause, kAddFile, -1, "Error opening file");
    }
    int64_t totalRead = 0;
    int64_t totalWritten = 0;
    if (copyStreamData(cause, *this, source, size, totalRead, totalWritten, kChunkSize)) {
        dropRecord(recordStart);
        return KUtils::wrapError(error, cause, kAddFile, -1, "Error copying stream");
    }
    if (totalRead != size || totalWritten != size) {
        dropRecord(recordStart);
        return KUtils::makeError(error, kAddFile, -1, "Copy stream mismatch: wanted %i bytes, read %i, written %i",
                                 static_cast<int>(size), static_cast<int>(totalRead),
                                 static_cast<int>(totalWritten));
    }
    return error;
}

int32_t BackupFile::close() {
    int32_t result = 0;
    if (mode_ == kModeWrite) {
        uint8_t endRecord[3] = {kEndRecordNameLength, 0, 0};
        KUtils::ErrorRecord* error = nullptr;
        const bool written = GetOpenCount() > 0 && !WriteBuffer(error, endRecord, sizeof endRecord);
        const bool closed = GetOpenCount() > 0 && !Close(error);
        KUtils::releaseError(error);
        // A backup whose end record could not be written (a full disk) still holds the files saved before:
        // it is put in place all the same (its restore brings them back and reports the missing end).
        if (!written || !closed)
            result = -1;
        if (FileCommit::commit(partialPath_, targetPath_) != 0) {
            // The whole backup stays under its partial name; nothing that was saved is lost.
            result = -1;
        }
    } else if (mode_ == kModeRead) {
        KUtils::ErrorRecord* error = nullptr;
        Close(error);
        KUtils::releaseError(error);
    }
    mode_ = kModeNone;
    errorFlag_ = 0;
    targetPath_.clear();
    if (result == 0)
        partialPath_.clear();
    return result;
}

void BackupFile::discard() {
    KUtils::ErrorRecord* error = nullptr;
    if (GetOpenCount() > 0)
        Close(error);
    KUtils::releaseError(error);
    Platform::deleteFile(partialPath_);
    mode_ = kModeNone;
}

bool BackupFile::isBackupFile(const char* path) {
    if (!path)
        return false;
    PFileStream file;
    KUtils::ErrorRecord* error = nullptr;
    char head[kMagicLineLength] = {};
    const bool isBackup = !file.OpenWithAccess(error, path, kGenericRead, kShareRead, kOpenExisting) &&
                          !file.ReadBuffer(error, head, kMagicLineLength) &&
                          std::memcmp(head, kMagicLine, kMagicLineLength) == 0;
    KUtils::releaseError(error);
    return isBackup;
}

uint32_t BackupFile::fileChecksum(const char* path) {
    if (!path)
        return 0;
    PFileStream file;
    KUtils::ErrorRecord* error = nullptr;
    if (file.OpenWithAccess(error, path, kGenericRead, kShareRead, kOpenExisting | kSequentialScan)) {
        KUtils::releaseError(error);
        return 0;
    }
    const int64_t size = file.GetSize();
    BackupFileChecksum sum(size < 0 ? 0 : static_cast<uint64_t>(size));
    std::vector<uint8_t> chunk(kChunkSize);
    for (;;) {
        uint32_t got = 0;
        // A read error ends the sum with the value reached.
        if (file.Read(error, chunk.data(), kChunkSize, got) || got == 0)
            break;
        sum.add(chunk.data(), got);
        if (got < kChunkSize)
            break;
    }
    KUtils::releaseError(error);
    return sum.value();
}
