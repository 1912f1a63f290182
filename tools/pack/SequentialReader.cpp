/*
 * Hands out a file's bytes in ascending order and feeds those inside one range to MD5 as the
 * position passes them. A caller opens the file, sets the range, then reads, peeks and skips
 * forward, and asks for the digest last. Bytes come from a buffer refilled through readDirect, or
 * readDirect writes them straight into the caller's memory. position_ counts what was handed out,
 * while filePosition_ follows the file itself, which is ahead of it whenever the buffer still
 * holds bytes.
 */
#include "tools/pack/SequentialReader.h"

#include <algorithm>

namespace Pack {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;
// Larger reads skip the buffer.
constexpr int64_t kDirectRead = 256 << 10;
// File::read counts in 32 bits, so readDirect splits larger requests into calls of at most 1 GiB.
constexpr int64_t kLargestCall = 1 << 30;

} // namespace

uint32_t SequentialReader::open(const std::string& path) {
    Platform::FileOpenOptions options = Platform::FileOpenOptions::reading();
    options.sequentialScan = true;
    if (uint32_t code = file_.open(path, options))
        return code;
    if (uint32_t code = file_.getSize(size_))
        return code;
    buffer_.resize(kBufferSize);
    return 0;
}

void SequentialReader::hashRange(int64_t from, int64_t to) {
    hashFrom_ = from;
    hashTo_ = to;
}

// Clips the passed bytes to the range: with a range of [100, 200), 50 bytes at 90 give start 100
// and end 140, so 40 bytes from bytes + 10 are hashed. MD5 depends on order, so callers must pass
// each byte once and in ascending order.
void SequentialReader::hash(const uint8_t* bytes, int64_t count, int64_t at) {
    const int64_t start = std::max(at, hashFrom_);
    const int64_t end = std::min(at + count, hashTo_);
    if (start < end)
        md5_.update(bytes + (start - at), std::size_t(end - start));
}

bool SequentialReader::readDirect(uint8_t* into, int64_t count) {
    // skipTo moves only position_; the seek it implies happens here, and only if the file is not
    // already there.
    if (filePosition_ != position_ && file_.seek(position_, Platform::SeekOrigin::Begin) != 0)
        return false;
    filePosition_ = position_;
    for (int64_t done = 0; done < count;) {
        uint32_t got = 0;
        const uint32_t wanted = uint32_t(std::min(count - done, kLargestCall));
        // A short read just continues the loop, but zero bytes mean the file ended before count
        // was reached.
        if (file_.read(into + done, wanted, got) != 0 || got == 0)
            return false;
        done += got;
        filePosition_ += got;
    }
    return true;
}

bool SequentialReader::fill() {
    taken_ = 0;
    buffered_ = 0;
    const int64_t wanted = std::min<int64_t>(int64_t(buffer_.size()), size_ - position_);
    if (wanted <= 0 || !readDirect(buffer_.data(), wanted))
        return false;
    buffered_ = std::size_t(wanted);
    return true;
}

bool SequentialReader::read(void* into, int64_t count) {
    auto* target = static_cast<uint8_t*>(into);
    while (count > 0) {
        // Going direct is possible only with a drained buffer, since its leftover bytes come
        // first. The test is repeated each round, so a large read may start with buffered bytes
        // and finish directly.
        if (taken_ == buffered_ && count >= kDirectRead) {
            if (!readDirect(target, count))
                return false;
            hash(target, count, position_);
            position_ += count;
            return true;
        }
        if (taken_ == buffered_ && !fill())
            return false;
        const std::size_t piece = std::min(std::size_t(count), buffered_ - taken_);
        std::copy_n(buffer_.data() + taken_, piece, target);
        hash(target, int64_t(piece), position_);
        taken_ += piece;
        position_ += int64_t(piece);
        target += piece;
        count -= int64_t(piece);
    }
    return true;
}

bool SequentialReader::peek(void* into, int64_t count) {
    if (count > int64_t(buffer_.size()) || count > size_ - position_)
        return false;
    if (buffered_ - taken_ < std::size_t(count)) {
        // What is left moves to the front, and the buffer is filled behind it.
        const std::size_t left = buffered_ - taken_;
        std::copy_n(buffer_.data() + taken_, left, buffer_.data());
        taken_ = 0;
        buffered_ = left;
        // The buffer's bytes and the file's after them are one run.
        const int64_t readFrom = position_ + int64_t(left);
        const int64_t wanted = std::min<int64_t>(int64_t(buffer_.size() - left), size_ - readFrom);
        // readDirect reads at position_, so it is moved for the call and put back even on failure;
        // peeking must not change what the caller reads next.
        const int64_t saved = position_;
        position_ = readFrom;
        const bool read = wanted > 0 && readDirect(buffer_.data() + left, wanted);
        position_ = saved;
        if (!read)
            return false;
        buffered_ += std::size_t(wanted);
    }
    std::copy_n(buffer_.data() + taken_, std::size_t(count), static_cast<uint8_t*>(into));
    return true;
}

bool SequentialReader::skipTo(int64_t target) {
    if (target < position_ || target > size_)
        return false;
    // What lies within the hashed range is read, to be hashed.
    while (position_ < std::min(target, hashTo_)) {
        if (taken_ == buffered_ && !fill())
            return false;
        const std::size_t piece = std::min(std::size_t(target - position_), buffered_ - taken_);
        hash(buffer_.data() + taken_, int64_t(piece), position_);
        taken_ += piece;
        position_ += int64_t(piece);
    }
    // Past the hashed range nothing needs reading. If the target lies beyond the buffer, this
    // drains it, and the next readDirect sees the differing positions and seeks.
    const int64_t rest = target - position_;
    const std::size_t inBuffer = std::min(std::size_t(rest), buffered_ - taken_);
    taken_ += inBuffer;
    position_ = target;
    return true;
}

bool SequentialReader::finishHash(MD5::Digest& digest) {
    if (position_ < hashTo_ && !skipTo(hashTo_))
        return false;
    digest = md5_.final();
    return true;
}

} // namespace Pack
