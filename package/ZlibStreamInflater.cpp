/*
 * Runs a zlib stream through the phases header, body and check, keeping its place between calls so
 * that input and output may be split anywhere. Header and check bytes are collected by gather, and
 * the deflate data between them goes to zlib as raw data while a running Adler-32 is kept over the
 * output. All phases work on the caller's z_stream. A failure is final: later calls return
 * Z_DATA_ERROR.
 */
#include "package/ZlibStreamInflater.h"

#include <libdeflate.h>

namespace {

// Header bits: the compression method (deflate is 8), the window's size, a preset dictionary.
constexpr unsigned kDeflateMethod = 8;
// The window is 2 to the power of this value plus 8, so 7 means 32 KiB.
constexpr unsigned kLargestWindowInfo = 7;
constexpr unsigned kPresetDictionaryFlag = 0x20;

} // namespace

ZlibStreamInflater::~ZlibStreamInflater() {
    if (started_)
        inflateEnd(&stream_);
}

// Bytes already gathered survive a false return, so a header or check split between two input
// pieces is completed by the next call.
bool ZlibStreamInflater::gather(uint32_t wanted) {
    while (gatheredCount_ < wanted && stream_.avail_in > 0) {
        gathered_[gatheredCount_++] = *stream_.next_in++;
        --stream_.avail_in;
        ++stream_.total_in;
    }
    return gatheredCount_ == wanted;
}

int ZlibStreamInflater::readHeader() {
    // The bytes 0x78 0x9c pass: method 8, window info 7, no dictionary bit, and 0x789c is 30876,
    // which is 31 times 996.
    const unsigned method = gathered_[0] & 0x0f;
    const unsigned windowInfo = gathered_[0] >> 4;
    const unsigned header = unsigned(gathered_[0]) << 8 | gathered_[1];
    if (method != kDeflateMethod || windowInfo > kLargestWindowInfo || header % 31 != 0 ||
        (gathered_[1] & kPresetDictionaryFlag))
        return Z_DATA_ERROR;
    // zlib's raw inflation takes windows of 2^9 to 2^15 bytes; the stream may not reach further back than
    // its header allows.
    const int windowBits = windowInfo + 8 < 9 ? 9 : int(windowInfo + 8);
    // Negative window bits select raw inflation, in which zlib expects neither header nor check.
    const int result = inflateInit2(&stream_, -windowBits);
    if (result != Z_OK)
        return result == Z_MEM_ERROR ? Z_MEM_ERROR : Z_DATA_ERROR;
    started_ = true;
    // Without this reset the check would start with the two header bytes.
    gatheredCount_ = 0;
    return Z_OK;
}

int ZlibStreamInflater::inflate() {
    // Progress is measured over the whole call, since one call may pass through several phases.
    const uInt inBefore = stream_.avail_in;
    const uInt outBefore = stream_.avail_out;
    for (;;) {
        switch (phase_) {
        case Phase::Header:
            if (!gather(2))
                return inBefore != stream_.avail_in ? Z_OK : Z_BUF_ERROR;
            if (const int result = readHeader(); result != Z_OK) {
                phase_ = Phase::Failed;
                return result;
            }
            phase_ = Phase::Body;
            break;
        case Phase::Body: {
            // Kept because zlib moves next_out on, and the checksum needs the start of the new
            // bytes.
            Bytef* const out = stream_.next_out;
            const uInt room = stream_.avail_out;
            const int result = ::inflate(&stream_, Z_NO_FLUSH);
            if (const uInt produced = room - stream_.avail_out; produced > 0)
                adler_ = libdeflate_adler32(adler_, out, produced);
            if (result != Z_STREAM_END) {
                if (result == Z_OK || result == Z_BUF_ERROR)
                    return inBefore != stream_.avail_in || outBefore != stream_.avail_out ? Z_OK : Z_BUF_ERROR;
                phase_ = Phase::Failed;
                return result == Z_MEM_ERROR ? Z_MEM_ERROR : Z_DATA_ERROR;
            }
            phase_ = Phase::Check;
            break;
        }
        case Phase::Check: {
            if (!gather(4))
                return inBefore != stream_.avail_in || outBefore != stream_.avail_out ? Z_OK : Z_BUF_ERROR;
            // The check is stored high byte first: for the single inflated byte "a" it is 00 62 00
            // 62, equal to an adler_ of 0x00620062.
            const uint32_t stored = uint32_t(gathered_[0]) << 24 | uint32_t(gathered_[1]) << 16 |
                                    uint32_t(gathered_[2]) << 8 | gathered_[3];
            phase_ = stored == adler_ ? Phase::Done : Phase::Failed;
            return stored == adler_ ? Z_STREAM_END : Z_DATA_ERROR;
        }
        case Phase::Done:
            return Z_STREAM_END;
        case Phase::Failed:
            return Z_DATA_ERROR;
        }
    }
}
