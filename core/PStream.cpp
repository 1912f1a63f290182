#include "core/PStream.h"

#include <algorithm>
#include <cstring>

#include "core/Memory.h"

using KUtils::ErrorRecord;

namespace {

constexpr int kLengthBytes = 4;

} // namespace

PStream::~PStream() = default;

ErrorRecord* PStream::WriteBuffer(ErrorRecord*& error, const char* text) {
    if (!text)
        return nullptr;
    return WriteBuffer(error, text, static_cast<uint32_t>(std::strlen(text)));
}

ErrorRecord* PStream::WriteBuffer(ErrorRecord*& error, const void* data, uint32_t count) {
    uint32_t written = 0;
    if (Write(error, data, count, written))
        return error;
    if (written < count)
        return KUtils::makeError(error, "PStream::WriteBuffer", -1, "%i of %i bytes written",
                                 static_cast<int>(written), static_cast<int>(count));
    return nullptr;
}

ErrorRecord* PStream::ReadBuffer(ErrorRecord*& error, void* buffer, uint32_t count) {
    uint32_t got = 0;
    if (Read(error, buffer, count, got))
        return error;
    if (got < count)
        return KUtils::makeError(error, "PStream::ReadBuffer", -1, "Expected %i bytes, got %i",
                                 static_cast<int>(count), static_cast<int>(got));
    return nullptr;
}

ErrorRecord* PStream::WritePascalStr(ErrorRecord*& error, const char* text, uint16_t length,
                                     uint32_t& count) {
    count = 0;
    const uint8_t prefix[2] = {static_cast<uint8_t>(length & 0xFF), static_cast<uint8_t>(length >> 8)};
    if (Write(error, prefix, 2, count))
        return error;
    if (count != 2)
        return KUtils::makeError(error, "PStream::WritePascalStr", -1, "%i of %i bytes written",
                                 static_cast<int>(count), 2);
    if (length == 0)
        return nullptr;
    uint32_t written = 0;
    if (Write(error, text, length, written))
        return error;
    count = written + 2;
    return nullptr;
}

ErrorRecord* PStream::ReadPascalStr(ErrorRecord*& error, char* buffer, uint16_t& length, uint32_t& count) {
    length = 0;
    count = 0;
    uint8_t prefix[2] = {};
    if (Read(error, prefix, 2, count))
        return error;
    if (count != 2)
        return KUtils::makeError(error, "PStream::ReadPascalStr", -1, "expected %i bytes, got %i", 2,
                                 static_cast<int>(count));
    const uint16_t stored = static_cast<uint16_t>(prefix[0] | (prefix[1] << 8));
    if (stored == 0)
        return nullptr;
    if (ReadBuffer(error, buffer, stored))
        return error;
    length = stored;
    count = 2u + stored;
    return nullptr;
}

ErrorRecord* PStream::ReadPascalStr1(ErrorRecord*& error, char* buffer, uint32_t& length, uint32_t& count) {
    const uint32_t capacity = length;
    length = 0;
    count = 0;
    uint8_t prefix[2] = {};
    if (Read(error, prefix, 2, count))
        return error;
    if (count != 2)
        return KUtils::makeError(error, "PStream::ReadPascalStr1", -1, "expected %i bytes, got %i", 2,
                                 static_cast<int>(count));
    const uint32_t stored = static_cast<uint32_t>(prefix[0] | (prefix[1] << 8));
    if (stored == 0) {
        if (capacity >= 1 && buffer)
            buffer[0] = '\0';
        return nullptr;
    }
    if (capacity == 0 || stored > capacity - 1)
        return KUtils::makeError(error, "PStream::ReadPascalStr1", -1,
                                 "Buffer length = %i too short for %i characters", static_cast<int>(capacity),
                                 static_cast<int>(stored));
    if (ReadBuffer(error, buffer, stored))
        return error;
    buffer[stored] = '\0';
    length = stored;
    count = 2 + stored;
    return nullptr;
}

ErrorRecord* PStream::WriteCharString(ErrorRecord*& error, const PString* text) {
    const char* bytes = PString::text(text);
    const uint32_t length = bytes ? static_cast<uint32_t>(std::strlen(bytes)) : 0;
    const uint8_t prefix[kLengthBytes] = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                                          static_cast<uint8_t>(length >> 16),
                                          static_cast<uint8_t>(length >> 24)};
    if (WriteBuffer(error, prefix, kLengthBytes))
        return error;
    if (length == 0)
        return nullptr;
    uint32_t written = 0;
    if (Write(error, bytes, length, written))
        return error;
    if (written < length)
        return KUtils::makeError(error, "PStream::WriteBuffer", -1, "%i of %i bytes written",
                                 static_cast<int>(written), static_cast<int>(length));
    return nullptr;
}

ErrorRecord* PStream::ReadCharString(ErrorRecord*& error, PString*& text) {
    uint8_t prefix[kLengthBytes] = {};
    if (ReadBuffer(error, prefix, kLengthBytes))
        return error;
    const int32_t stored =
        static_cast<int32_t>(static_cast<uint32_t>(prefix[0]) | (uint32_t{prefix[1]} << 8) |
                             (uint32_t{prefix[2]} << 16) | (uint32_t{prefix[3]} << 24));
    if (stored <= 0) {
        PString::release(text);
        // A negative length is a damaged stream; nothing is read for it.
        if (stored < 0)
            return KUtils::makeError(error, "PStream::ReadCharString", -1, "expected %i bytes, got %i",
                                     static_cast<int>(stored), 0);
        return nullptr;
    }
    // A length beyond what the stream still holds is refused before anything is allocated for it.
    const int64_t size = GetSize();
    const int64_t position = GetPosition();
    if (size >= 0 && position >= 0 && stored > size - position)
        return KUtils::makeError(error, "PStream::ReadCharString", -1, "expected %i bytes, got %i",
                                 static_cast<int>(stored),
                                 static_cast<int>(std::max<int64_t>(size - position, 0)));
    char* target = PString::makeUnique(text, stored, false);
    if (!target)
        return KUtils::makeError(error, "PStream::ReadCharString", -1,
                                 "Failed to allocate memory for a string of %i bytes",
                                 static_cast<int>(stored));
    std::memset(target, ' ', static_cast<size_t>(stored));
    target[stored] = '\0';
    uint32_t got = 0;
    if (Read(error, target, static_cast<uint32_t>(stored), got))
        return error;
    if (got < static_cast<uint32_t>(stored))
        return KUtils::makeError(error, "PStream::ReadCharString", -1, "expected %i bytes, got %i",
                                 static_cast<int>(stored), static_cast<int>(got));
    return nullptr;
}

ErrorRecord* PStream::Truncate(ErrorRecord*& error) {
    return KUtils::makeError(error, "PStream::Truncate", -1, "Not implemented");
}

ErrorRecord* copyStreamData(ErrorRecord*& error, PStream& destination, PStream& source, int64_t count,
                            int64_t& totalRead, int64_t& totalWritten, int32_t chunkSize) {
    constexpr int32_t kDefaultChunk = 32768;
    constexpr int32_t kLargestChunk = 33554432;
    totalRead = 0;
    totalWritten = 0;
    const int32_t chunk = chunkSize <= 0 ? kDefaultChunk : std::min(chunkSize, kLargestChunk);
    char* buffer = static_cast<char*>(KUtils::memAlloc(static_cast<size_t>(chunk)));
    if (!buffer)
        return KUtils::makeError(error, "copyStreamData", -1,
                                 "Failed to allocate memory for copying (%i bytes)", chunk);
    int64_t remaining = count;
    bool lastReadComplete = true;
    while (remaining > 0 && lastReadComplete) {
        const uint32_t wanted = static_cast<uint32_t>(std::min<int64_t>(chunk, remaining));
        uint32_t got = 0;
        if (source.Read(error, buffer, wanted, got))
            break;
        totalRead += got;
        lastReadComplete = got == wanted;
        uint32_t written = 0;
        if (got > 0 && destination.Write(error, buffer, got, written))
            break;
        totalWritten += written;
        remaining -= written;
        // A destination that takes nothing would never let the copy end.
        if (got > 0 && written == 0)
            break;
    }
    KUtils::memFree(buffer);
    return error;
}
