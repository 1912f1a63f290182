// The checksum of the backup file: the low 32 bits of the content's size, then every whole 32-bit
// little-endian word of the content and finally each remaining byte (at most three) into the low bits,
// all by exclusive-or. It tells a changed file from the one that was replaced, not tampering.
//
//   BackupFileChecksum sum(size);
//   sum.add(chunk, chunkLength);   // every chunk but the last a multiple of four bytes long
//   uint32_t value = sum.value();
#pragma once

#include <cstddef>
#include <cstdint>

class BackupFileChecksum {
public:
    explicit BackupFileChecksum(uint64_t size) : value_(static_cast<uint32_t>(size)) {}

    // Only the last chunk may have a length that is not a multiple of four.
    void add(const void* data, size_t length);
    uint32_t value() const { return value_; }

    // The checksum of one block of memory.
    static uint32_t of(const void* data, size_t length);

private:
    uint32_t value_;
};
