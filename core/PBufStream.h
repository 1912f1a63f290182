// PBufStream: a PStream over a block of memory of fixed size, worked on in place. Reads stop at the end;
// writes stop there too (an exact write past the end fails), so a memory stream never grows. A caller's
// block attached with SetBuffer stays the caller's.
//
//   PBufStream stream;
//   KUtils::ErrorRecord* error = nullptr;
//   stream.SetBuffer(error, bytes, size);
//   stream.ReadBuffer(error, &header, sizeof header);
#pragma once

#include <cstdint>

#include "core/PStream.h"

class PBufStream : public PStream {
public:
    PBufStream() = default;
    // Frees the block when it is the stream's own.
    ~PBufStream() override;

    // Rewinds and counts the opening; never fails.
    ErrorRecord* Open(ErrorRecord*& error) override;
    // Counts the closing; the block stays.
    ErrorRecord* Close(ErrorRecord*& error) override;
    ErrorRecord* Flush(ErrorRecord*& error) override;
    // Copies what fits before the end; never fails.
    ErrorRecord* Write(ErrorRecord*& error, const void* data, uint32_t count, uint32_t& written) override;
    // `count` taken as signed: a negative one fails with "Invalid read size (%d)".
    ErrorRecord* Read(ErrorRecord*& error, void* buffer, uint32_t count, uint32_t& got) override;
    // 0 <= position <= size, else "Seek position=%lli, buffer size=%lli".
    ErrorRecord* Seek(ErrorRecord*& error, int64_t position) override;
    ErrorRecord* SeekOff(ErrorRecord*& error, int64_t distance) override;
    // 0 <= distance <= size moves to size - distance.
    ErrorRecord* SeekEnd(ErrorRecord*& error, int64_t distance) override;
    int64_t GetSize() override { return size_; }
    int64_t GetPosition() override { return position_; }
    bool IsEOF() override { return position_ >= size_; }

    // Frees a block of the stream's own and attaches the caller's block (not owned); a negative size counts
    // as 0. The position is not changed. Never fails.
    ErrorRecord* SetBuffer(ErrorRecord*& error, void* data, int32_t size);

    const uint8_t* getData() const { return data_; }

private:
    int64_t position_ = 0;
    uint8_t* data_ = nullptr;
    int64_t size_ = 0;
    bool ownsData_ = true;
};
