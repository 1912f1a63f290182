// A stream that keeps nothing of what is written into it but its backup checksum (BackupFileChecksum), so
// that the checksum of a package entry is found by extracting the entry into it a piece at a time, in
// pieces of any length. Reading and seeking fail.
//
//   ChecksumStream sum(record.uncompressedSize());
//   installer.extractFileDataTo(error, alias, sum, {}, size);
//   uint32_t checksum = sum.value();
#pragma once

#include <cstdint>

#include "actions/BackupFileChecksum.h"
#include "core/PStream.h"

class ChecksumStream : public PStream {
public:
    // `size` is the length of the whole content, which the checksum starts from.
    explicit ChecksumStream(uint64_t size) : sum_(size) {}

    // The checksum of what was written so far, taken as the whole content.
    uint32_t value() const;

    ErrorRecord* Open(ErrorRecord*& error) override;
    ErrorRecord* Close(ErrorRecord*& error) override;
    ErrorRecord* Flush(ErrorRecord*& error) override;
    ErrorRecord* Write(ErrorRecord*& error, const void* data, uint32_t count, uint32_t& written) override;
    ErrorRecord* Read(ErrorRecord*& error, void* buffer, uint32_t count, uint32_t& got) override;
    ErrorRecord* Seek(ErrorRecord*& error, int64_t position) override;
    ErrorRecord* SeekOff(ErrorRecord*& error, int64_t distance) override;
    ErrorRecord* SeekEnd(ErrorRecord*& error, int64_t distance) override;
    int64_t GetSize() override { return position_; }
    int64_t GetPosition() override { return position_; }
    bool IsEOF() override { return true; }

private:
    BackupFileChecksum sum_;
    // The bytes after the last whole word, held until the word is complete.
    uint8_t tail_[4] = {};
    uint32_t tailLength_ = 0;
    int64_t position_ = 0;
};
