// Reads an installer file once, from front to back, and computes the MD5 digest of the range its checksum
// trailer covers on the way, so that extraction reads the file a single time. Small reads are served from
// a buffer; large ones (a blob's streams) go straight into the caller's memory. Used by the extraction of
// `installer-pack`, on one thread.
//
//   Pack::SequentialReader reader;
//   if (reader.open(path) != 0) ...
//   reader.hashRange(trailer.rangeStart, trailer.markerPosition);
//   reader.skipTo(packageOffset);  reader.read(header, 72);  ...  reader.finishHash();
#pragma once

#include "package/Md5.h"
#include "platform/File.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Pack {

class SequentialReader {
public:
    // 0, or the Windows error code of opening the file.
    uint32_t open(const std::string& path);
    int64_t size() const { return size_; }
    int64_t position() const { return position_; }

    // The bytes of [from, to) are hashed as they are passed; must be set before position reaches `from`.
    void hashRange(int64_t from, int64_t to);
    // Reads count bytes at the position; false when the file ends first or cannot be read.
    bool read(void* into, int64_t count);
    // The next count bytes (at most the buffer's size) without taking them.
    bool peek(void* into, int64_t count);
    // Moves forward to `target`, hashing what it passes within the range (read then), else seeking.
    bool skipTo(int64_t target);
    // Reads on to the end of the hashed range and gives its digest; false when the file cannot be read.
    bool finishHash(MD5::Digest& digest);

private:
    bool fill();
    void hash(const uint8_t* bytes, int64_t count, int64_t at);
    bool readDirect(uint8_t* into, int64_t count);

    Platform::File file_;
    int64_t size_ = 0;
    int64_t position_ = 0;         // of the next byte handed out
    int64_t filePosition_ = 0;     // of the file's descriptor
    std::vector<uint8_t> buffer_;  // the bytes of [position_, position_ + buffered_ - taken_) are at taken_
    std::size_t taken_ = 0;
    std::size_t buffered_ = 0;
    MD5 md5_;
    int64_t hashFrom_ = 0;
    int64_t hashTo_ = 0;
};

} // namespace Pack
