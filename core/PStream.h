// PStream: the byte-stream interface of the utility layer. Raw reads and writes move what they can and
// report the count; exact ones (ReadBuffer, WriteBuffer) fail when fewer bytes moved than asked;
// length-prefixed strings (Pascal strings with a 16-bit length, char strings with a 32-bit length, both
// little-endian, no terminator stored) and positioning. Kinds: PFileStream (a file), PBufStream (a block
// of memory).
//
// Every operation that can fail takes the error chain as its first argument, which should be empty on
// entry: a failure stores its new chain there and also returns it; success returns null and leaves the
// argument empty.
//
//   KUtils::ErrorRecord* error = nullptr;
//   char name[256];
//   uint32_t length = sizeof name, count = 0;
//   if (stream.ReadPascalStr1(error, name, length, count)) { ... KUtils::releaseError(error); }
#pragma once

#include <cstdint>

#include "core/ErrorChain.h"
#include "core/PString.h"

class PStream {
public:
    using ErrorRecord = KUtils::ErrorRecord;

    PStream() = default;
    PStream(const PStream&) = delete;
    PStream& operator=(const PStream&) = delete;
    virtual ~PStream();

    virtual ErrorRecord* Open(ErrorRecord*& error) = 0;
    virtual ErrorRecord* Close(ErrorRecord*& error) = 0;
    virtual ErrorRecord* Flush(ErrorRecord*& error) = 0;
    // Raw: `written` receives the bytes written.
    virtual ErrorRecord* Write(ErrorRecord*& error, const void* data, uint32_t count, uint32_t& written) = 0;
    // A NUL-terminated text without its NUL, exactly (a null text writes nothing).
    virtual ErrorRecord* WriteBuffer(ErrorRecord*& error, const char* text);
    // A 16-bit length, then `length` bytes of the text; `count` receives the bytes written. A short write
    // of the text itself is no error (the count shows it).
    virtual ErrorRecord* WritePascalStr(ErrorRecord*& error, const char* text, uint16_t length,
                                        uint32_t& count);
    // Raw: `got` receives the bytes read; the end of the stream is no error.
    virtual ErrorRecord* Read(ErrorRecord*& error, void* buffer, uint32_t count, uint32_t& got) = 0;
    // Exactly `count` bytes: "Expected %i bytes, got %i" when fewer came.
    virtual ErrorRecord* ReadBuffer(ErrorRecord*& error, void* buffer, uint32_t count);
    // A Pascal string into a buffer of at least 65,535 bytes (no terminator); `length` gets its length.
    virtual ErrorRecord* ReadPascalStr(ErrorRecord*& error, char* buffer, uint16_t& length, uint32_t& count);
    // A Pascal string, NUL-terminated: `length` is the buffer's capacity on entry and the text's length on
    // return; a text that does not fit with its NUL fails and nothing more is read.
    virtual ErrorRecord* ReadPascalStr1(ErrorRecord*& error, char* buffer, uint32_t& length, uint32_t& count);
    // A 32-bit length and the text of the handle (null: length 0).
    virtual ErrorRecord* WriteCharString(ErrorRecord*& error, const PString* text);
    // The text becomes exactly the stored length long; a stored length of 0 releases the handle.
    virtual ErrorRecord* ReadCharString(ErrorRecord*& error, PString*& text);
    // Absolute; relative to the current position; relative to the end (see the kinds for the sign).
    virtual ErrorRecord* Seek(ErrorRecord*& error, int64_t position) = 0;
    virtual ErrorRecord* SeekOff(ErrorRecord*& error, int64_t distance) = 0;
    virtual ErrorRecord* SeekEnd(ErrorRecord*& error, int64_t distance) = 0;
    // -1 on failure.
    virtual int64_t GetSize() = 0;
    // Ends the stream at the current position; here: -1 "Not implemented".
    virtual ErrorRecord* Truncate(ErrorRecord*& error);
    // -1 on failure.
    virtual int64_t GetPosition() = 0;
    virtual bool IsEOF() = 0;
    // Above 0 while the stream is open: every successful open counts up, every successful close down.
    virtual int32_t GetOpenCount() const { return openCount_; }

    // Exactly `count` bytes of a block: "%i of %i bytes written" when fewer went.
    ErrorRecord* WriteBuffer(ErrorRecord*& error, const void* data, uint32_t count);

protected:
    int32_t openCount_ = 0;
};

// Copies `count` bytes from `source` to `destination` in chunks of `chunkSize` bytes (32,768 when 0 or
// less, at most 33,554,432). The totals start at 0 and count what was read and written; a short read ends
// the copy without error after writing what came.
KUtils::ErrorRecord* copyStreamData(KUtils::ErrorRecord*& error, PStream& destination, PStream& source,
                                    int64_t count, int64_t& totalRead, int64_t& totalWritten,
                                    int32_t chunkSize = 0);
