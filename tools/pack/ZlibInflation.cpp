/*
 * Inflates a zlib stream into one buffer that each call of next fills again, until it is full or
 * the stream ends. The constructor only keeps the result of inflateInit: a failure there is
 * reported by next, and the destructor ends only a stream that was started.
 */
#include "tools/pack/ZlibInflation.h"

#include "tools/pack/ExtractionWalkSupport.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace Pack {

struct ZlibInflation::State {
    z_stream stream{};
    int init = Z_OK;
    const uint8_t* source = nullptr;
    int64_t left = 0;   // source bytes not handed to zlib yet
};

ZlibInflation::ZlibInflation(const uint8_t* source, int64_t sourceSize, std::size_t pieceSize)
    : state_(new State), piece_(pieceSize) {
    state_->source = source;
    state_->left = sourceSize;
    state_->init = inflateInit(&state_->stream);
}

ZlibInflation::~ZlibInflation() {
    if (state_->init == Z_OK)
        inflateEnd(&state_->stream);
    delete state_;
}

bool ZlibInflation::next(std::span<const uint8_t>& piece, std::string& damage) {
    piece = {};
    if (ended_)
        return true;
    z_stream& stream = state_->stream;
    if (state_->init != Z_OK) {
        damage = zlibFailureText(state_->init);
        return false;
    }
    stream.next_out = piece_.data();
    stream.avail_out = uInt(piece_.size());
    while (stream.avail_out > 0) {
        if (stream.avail_in == 0 && state_->left > 0) {
            // avail_in is a 32-bit count, so a larger source goes in by parts: 5 GiB is handed
            // over as 4294967295 bytes and then 1073741825.
            const int64_t handed = std::min<int64_t>(state_->left, std::numeric_limits<uInt>::max());
            stream.next_in = const_cast<Bytef*>(state_->source);
            stream.avail_in = uInt(handed);
            state_->source += handed;
            state_->left -= handed;
        }
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            ended_ = true;
            break;
        }
        // With a full output zlib may still hold data it has taken in, so used-up input counts as
        // damage only while there is room left.
        if (result != Z_OK || (stream.avail_in == 0 && state_->left == 0 && stream.avail_out > 0)) {
            // A stream that ends before its end is damaged as one whose bytes are wrong.
            damage = zlibFailureText(result == Z_OK || result == Z_BUF_ERROR ? Z_DATA_ERROR : result);
            return false;
        }
    }
    piece = std::span<const uint8_t>(piece_.data(), piece_.size() - stream.avail_out);
    return true;
}

} // namespace Pack
