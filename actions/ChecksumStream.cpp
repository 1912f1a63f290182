#include "actions/ChecksumStream.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kNotReadable = "The stream only computes a checksum";

} // namespace

uint32_t ChecksumStream::value() const {
    BackupFileChecksum whole = sum_;
    whole.add(tail_, tailLength_);
    return whole.value();
}

KUtils::ErrorRecord* ChecksumStream::Open(ErrorRecord*&) { return nullptr; }

KUtils::ErrorRecord* ChecksumStream::Close(ErrorRecord*&) { return nullptr; }

KUtils::ErrorRecord* ChecksumStream::Flush(ErrorRecord*&) { return nullptr; }

KUtils::ErrorRecord* ChecksumStream::Write(ErrorRecord*&, const void* data, uint32_t count, uint32_t& written) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint32_t taken = 0;
    // The words of the sum lie at multiples of four from the content's start, whatever the pieces.
    if (tailLength_ > 0) {
        taken = std::min<uint32_t>(count, 4 - tailLength_);
        std::memcpy(tail_ + tailLength_, bytes, taken);
        tailLength_ += taken;
        if (tailLength_ < 4) {
            written = count;
            position_ += count;
            return nullptr;
        }
        sum_.add(tail_, 4);
        tailLength_ = 0;
    }
    const uint32_t whole = (count - taken) / 4 * 4;
    sum_.add(bytes + taken, whole);
    tailLength_ = count - taken - whole;
    std::memcpy(tail_, bytes + taken + whole, tailLength_);
    written = count;
    position_ += count;
    return nullptr;
}

KUtils::ErrorRecord* ChecksumStream::Read(ErrorRecord*& error, void*, uint32_t, uint32_t& got) {
    got = 0;
    return KUtils::makeError(error, "ChecksumStream::Read", -1, kNotReadable);
}

KUtils::ErrorRecord* ChecksumStream::Seek(ErrorRecord*& error, int64_t) {
    return KUtils::makeError(error, "ChecksumStream::Seek", -1, kNotReadable);
}

KUtils::ErrorRecord* ChecksumStream::SeekOff(ErrorRecord*& error, int64_t) {
    return KUtils::makeError(error, "ChecksumStream::SeekOff", -1, kNotReadable);
}

KUtils::ErrorRecord* ChecksumStream::SeekEnd(ErrorRecord*& error, int64_t) {
    return KUtils::makeError(error, "ChecksumStream::SeekEnd", -1, kNotReadable);
}
