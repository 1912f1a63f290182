#include "core/PBufStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/Memory.h"

using KUtils::ErrorRecord;

PBufStream::~PBufStream() {
    if (ownsData_)
        KUtils::memFree(data_);
}

ErrorRecord* PBufStream::Open(ErrorRecord*&) {
    position_ = 0;
    ++openCount_;
    return nullptr;
}

ErrorRecord* PBufStream::Close(ErrorRecord*&) {
    --openCount_;
    return nullptr;
}

ErrorRecord* PBufStream::Flush(ErrorRecord*&) {
    return nullptr;
}

ErrorRecord* PBufStream::Write(ErrorRecord*&, const void* data, uint32_t count, uint32_t& written) {
    written = 0;
    const int64_t room = size_ - position_;
    const int64_t moved = std::min<int64_t>(count, room);
    if (moved > 0) {
        std::memcpy(data_ + position_, data, static_cast<size_t>(moved));
        position_ += moved;
        written = static_cast<uint32_t>(moved);
    }
    return nullptr;
}

ErrorRecord* PBufStream::Read(ErrorRecord*& error, void* buffer, uint32_t count, uint32_t& got) {
    got = 0;
    if (position_ >= size_)
        return nullptr;
    const int32_t signedCount = static_cast<int32_t>(count);
    if (signedCount < 0)
        return KUtils::makeError(error, "PBufStream::Read", -1, "Invalid read size (%d)", signedCount);
    const int64_t moved = std::min<int64_t>(signedCount, size_ - position_);
    if (moved > 0) {
        std::memcpy(buffer, data_ + position_, static_cast<size_t>(moved));
        position_ += moved;
        got = static_cast<uint32_t>(moved);
    }
    return nullptr;
}

ErrorRecord* PBufStream::Seek(ErrorRecord*& error, int64_t position) {
    if (position < 0 || position > size_)
        return KUtils::makeError(error, "PBufStream::Seek", -1, "Seek position=%lli, buffer size=%lli",
                                 static_cast<long long>(position), static_cast<long long>(size_));
    position_ = position;
    return nullptr;
}

ErrorRecord* PBufStream::SeekOff(ErrorRecord*& error, int64_t distance) {
    int64_t target = 0;
    // A distance that overflows the position lies outside the block whichever way it points.
    if (__builtin_add_overflow(position_, distance, &target))
        target = distance < 0 ? INT64_MIN : INT64_MAX;
    return Seek(error, target);
}

ErrorRecord* PBufStream::SeekEnd(ErrorRecord*& error, int64_t distance) {
    if (distance < 0 || distance > size_)
        return KUtils::makeError(error, "PBufStream::SeekEnd", -1, "Seek position=%lli, buffer size=%lli",
                                 static_cast<long long>(distance), static_cast<long long>(size_));
    position_ = size_ - distance;
    return nullptr;
}

ErrorRecord* PBufStream::SetBuffer(ErrorRecord*&, void* data, int32_t size) {
    if (ownsData_)
        KUtils::memFree(data_);
    data_ = static_cast<uint8_t*>(data);
    size_ = std::max<int32_t>(size, 0);
    ownsData_ = false;
    return nullptr;
}
