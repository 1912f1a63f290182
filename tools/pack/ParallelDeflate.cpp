#include "tools/pack/ParallelDeflate.h"

#include "tools/pack/WorkQueue.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace Pack {

namespace {

// What deflate may refer back to: a piece primed with this much of what precedes it compresses as well
// as if it were not cut.
constexpr std::size_t kWindowSize = 32768;
// Small streams travel to a worker together, up to a piece's bytes or this many.
constexpr std::size_t kMostPiecesPerBatch = 256;

struct Piece {
    std::size_t stream = 0;
    uint64_t offset = 0;
    std::size_t length = 0;
    bool whole = false;   // the stream is this one piece
    bool last = false;
};

struct PieceResult {
    std::vector<uint8_t> bytes;
    uint32_t adler = 1;          // of the piece's own bytes; pieces of a whole stream leave it to zlib
    MD5::Digest digest{};        // of a whole stream, when asked for
    std::vector<uint8_t> input;  // a piece of a longer stream, kept for its stream's digest when asked for
};

struct Batch {
    std::vector<Piece> pieces;
    std::vector<PieceResult> results;
    std::size_t bytes = 0;
    std::string error;
    bool failed = false;
    bool done = false;    // guarded by the pipeline's lock
};

// One deflate state of each kind per batch, reset between its pieces.
class Deflater {
public:
    explicit Deflater(int level) : level_(level) {}
    ~Deflater() {
        for (State& state : states_) {
            if (state.ready)
                deflateEnd(&state.stream);
        }
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // A whole zlib stream, or (raw) a piece of one: deflate data without header or trailer, after the
    // dictionary, ended by a sync flush unless it finishes the stream.
    bool compress(bool raw, std::span<const uint8_t> dictionary, std::span<const uint8_t> data, bool finish,
                  std::vector<uint8_t>& out, std::string& error) {
        State& state = states_[raw ? 1 : 0];
        z_stream& stream = state.stream;
        const int started = state.ready ? deflateReset(&stream)
                                        : deflateInit2(&stream, level_, Z_DEFLATED, raw ? -MAX_WBITS : MAX_WBITS, 8,
                                                       Z_DEFAULT_STRATEGY);
        if (started != Z_OK) {
            error = "zlib compression failed (" + std::to_string(started) + ")";
            return false;
        }
        state.ready = true;
        if (!dictionary.empty() &&
            deflateSetDictionary(&stream, dictionary.data(), uInt(dictionary.size())) != Z_OK) {
            error = "zlib compression failed to take its dictionary";
            return false;
        }
        static const Bytef nothing = 0;
        stream.next_in = data.empty() ? const_cast<Bytef*>(&nothing) : const_cast<Bytef*>(data.data());
        stream.avail_in = uInt(data.size());
        out.resize(deflateBound(&stream, uLong(data.size())) + 16);
        std::size_t produced = 0;
        const int flush = finish ? Z_FINISH : Z_SYNC_FLUSH;
        for (;;) {
            if (produced == out.size())
                out.resize(out.size() * 2);
            stream.next_out = out.data() + produced;
            stream.avail_out = uInt(out.size() - produced);
            const int result = deflate(&stream, flush);
            produced = out.size() - stream.avail_out;
            if (result == Z_STREAM_ERROR) {
                error = "zlib compression failed (" + std::to_string(result) + ")";
                return false;
            }
            const bool complete = finish ? result == Z_STREAM_END : stream.avail_out != 0;
            if (complete)
                break;
        }
        out.resize(produced);
        return true;
    }

private:
    struct State {
        z_stream stream{};
        bool ready = false;
    };
    int level_;
    std::array<State, 2> states_{};
};

void runBatch(Batch& batch, const DeflateSources& sources, int level, bool digests) {
    Deflater deflater(level);
    std::vector<uint8_t> input;
    batch.results.resize(batch.pieces.size());
    for (std::size_t i = 0; i < batch.pieces.size(); ++i) {
        const Piece& piece = batch.pieces[i];
        const std::size_t primed = std::size_t(std::min<uint64_t>(piece.offset, kWindowSize));
        input.resize(primed + piece.length);
        if (!sources.read(piece.stream, piece.offset - primed, input, batch.error)) {
            batch.failed = true;
            return;
        }
        const std::span<const uint8_t> dictionary = std::span<const uint8_t>(input).first(primed);
        const std::span<const uint8_t> data = std::span<const uint8_t>(input).subspan(primed);
        PieceResult& result = batch.results[i];
        if (!deflater.compress(!piece.whole, dictionary, data, piece.last, result.bytes, batch.error)) {
            batch.failed = true;
            return;
        }
        // The result waits for its turn holding what it needs only, not deflate's worst case.
        result.bytes.shrink_to_fit();
        if (!piece.whole)
            result.adler = uint32_t(adler32(adler32(0, Z_NULL, 0), data.data(), uInt(data.size())));
        if (digests && piece.whole)
            result.digest = MD5::digest(data);
        else if (digests)
            result.input.assign(data.begin(), data.end());
    }
}

// The two bytes zlib puts before a stream of this level, so that joined pieces read as its own stream.
std::array<uint8_t, 2> zlibHeader(int level) {
    const int effective = level == Z_DEFAULT_COMPRESSION ? 6 : level;
    const unsigned levelFlags = effective < 2 ? 0 : effective < 6 ? 1 : effective == 6 ? 2 : 3;
    unsigned header = (0x78u << 8) | (levelFlags << 6);
    header += 31 - header % 31;
    return {uint8_t(header >> 8), uint8_t(header)};
}

// Hands the finished pieces to the sink in order, joining the pieces of a stream.
class Joiner {
public:
    Joiner(DeflateSink& sink, int level, bool digests) : sink_(sink), header_(zlibHeader(level)), digests_(digests) {}

    bool consume(Batch& batch, std::string& error) {
        for (std::size_t i = 0; i < batch.pieces.size(); ++i) {
            const Piece& piece = batch.pieces[i];
            PieceResult& result = batch.results[i];
            if (piece.offset == 0) {
                compressed_ = 0;
                adler_ = result.adler;
                md5_.init();
                if (!sink_.streamBegins(piece.stream, error) || (!piece.whole && !emit(header_, error)))
                    return false;
            } else {
                adler_ = uint32_t(adler32_combine(adler_, result.adler, z_off_t(piece.length)));
            }
            if (!emit(result.bytes, error))
                return false;
            std::vector<uint8_t>().swap(result.bytes);
            if (!result.input.empty())
                md5_.update(result.input.data(), result.input.size());
            std::vector<uint8_t>().swap(result.input);
            if (!piece.last)
                continue;
            const MD5::Digest digest = !digests_ ? MD5::Digest{} : piece.whole ? result.digest : md5_.final();
            const std::array<uint8_t, 4> trailer{uint8_t(adler_ >> 24), uint8_t(adler_ >> 16), uint8_t(adler_ >> 8),
                                                 uint8_t(adler_)};
            if ((!piece.whole && !emit(trailer, error)) || !sink_.streamEnds(piece.stream, compressed_, digest, error))
                return false;
        }
        return true;
    }

private:
    bool emit(std::span<const uint8_t> bytes, std::string& error) {
        compressed_ += bytes.size();
        return sink_.streamBytes(bytes, error);
    }

    DeflateSink& sink_;
    std::array<uint8_t, 2> header_;
    bool digests_;
    MD5 md5_;
    uint64_t compressed_ = 0;
    uint32_t adler_ = 1;
};

} // namespace

bool deflateStreams(const DeflateSources& sources, const DeflateOptions& options, DeflateSink& sink,
                    std::string& error) {
    if (options.level < -1 || options.level > 9) {
        error = "invalid zlib level " + std::to_string(options.level) + " (0 to 9, or -1 for the default)";
        return false;
    }
    const std::size_t pieceSize = std::clamp<std::size_t>(options.pieceSize, kWindowSize, 1u << 30);
    // The workers' tasks signal through these, so they outlive the queue, whose end waits for its tasks.
    std::mutex lock;
    std::condition_variable finished;
    WorkQueue queue(options.threads, std::numeric_limits<int64_t>::max());
    const std::size_t inFlight = std::max<std::size_t>(2, 2 * std::size_t(queue.threadCount()));
    std::deque<std::shared_ptr<Batch>> pending;
    Joiner joiner(sink, options.level, options.digests);

    const auto takeOldest = [&]() {
        const std::shared_ptr<Batch> batch = pending.front();
        pending.pop_front();
        {
            std::unique_lock<std::mutex> guard(lock);
            finished.wait(guard, [&] { return batch->done; });
        }
        if (batch->failed) {
            error = batch->error;
            return false;
        }
        return joiner.consume(*batch, error);
    };
    std::shared_ptr<Batch> batch = std::make_shared<Batch>();
    const auto send = [&]() {
        while (pending.size() >= inFlight) {
            if (!takeOldest())
                return false;
        }
        pending.push_back(batch);
        queue.submit(
            [work = batch, &sources, &lock, &finished, level = options.level, digests = options.digests] {
                runBatch(*work, sources, level, digests);
                std::lock_guard<std::mutex> guard(lock);
                work->done = true;
                finished.notify_all();
            },
            int64_t(batch->bytes));
        batch = std::make_shared<Batch>();
        return true;
    };
    const auto add = [&](const Piece& piece) {
        batch->pieces.push_back(piece);
        batch->bytes += piece.length;
        return (batch->bytes < pieceSize && batch->pieces.size() < kMostPiecesPerBatch) || send();
    };
    for (std::size_t stream = 0; stream < sources.count(); ++stream) {
        const uint64_t size = sources.size(stream);
        if (size <= pieceSize) {
            if (!add({stream, 0, std::size_t(size), true, true}))
                return false;
            continue;
        }
        for (uint64_t offset = 0; offset < size; offset += pieceSize) {
            const std::size_t length = std::size_t(std::min<uint64_t>(pieceSize, size - offset));
            if (!add({stream, offset, length, false, offset + length == size}))
                return false;
        }
    }
    if (!batch->pieces.empty() && !send())
        return false;
    while (!pending.empty()) {
        if (!takeOldest())
            return false;
    }
    return true;
}

} // namespace Pack
