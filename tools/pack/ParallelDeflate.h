// zlib streams (RFC 1950) compressed on the machine's cores. A stream longer than one piece is cut into
// pieces that workers deflate each on its own, primed with the 32 KiB before it and ended on a byte
// boundary (a sync flush; the last piece finishes the stream); the pieces are joined in order under one
// zlib header and the combined Adler-32, so each stream is one valid zlib stream whatever the number of
// threads. A stream of one piece comes out as zlib's one-call compression makes it. The bytes go to the
// sink in stream order, on the calling thread; memory is bounded by the pieces in flight (about two per
// thread), never by the size of a stream. On request each stream's MD5 is found on the way: by the worker
// for a stream of one piece, on the calling thread, in order, for a longer one.
//
//   Pack::deflateStreams(sources, {.level = -1, .threads = 8}, sink, error);
#pragma once

#include "package/Md5.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Pack {

// The streams to compress, in order. read() is called from worker threads, each call for its own range.
class DeflateSources {
public:
    virtual ~DeflateSources() = default;
    virtual std::size_t count() const = 0;
    virtual uint64_t size(std::size_t stream) const = 0;
    // Fills `into` with the stream's bytes from `offset`; fails with the reason.
    virtual bool read(std::size_t stream, uint64_t offset, std::span<uint8_t> into, std::string& error) const = 0;
};

// Receives every stream in order: begins, its bytes in one or more calls, ends. A false answer stops the
// compression with the sink's error.
class DeflateSink {
public:
    virtual ~DeflateSink() = default;
    virtual bool streamBegins(std::size_t stream, std::string& error) = 0;
    virtual bool streamBytes(std::span<const uint8_t> bytes, std::string& error) = 0;
    // `digest` is the MD5 of the stream's bytes when DeflateOptions::digests asked for it, else zero.
    virtual bool streamEnds(std::size_t stream, uint64_t compressedSize, const MD5::Digest& digest,
                            std::string& error) = 0;
};

struct DeflateOptions {
    int level = -1;                      // zlib level 0 to 9, or -1 for zlib's default
    uint32_t threads = 1;                // workers; 0 compresses on the calling thread
    std::size_t pieceSize = 1 << 20;     // bytes of a stream one worker deflates at a time
    bool digests = false;                // find each stream's MD5
};

bool deflateStreams(const DeflateSources& sources, const DeflateOptions& options, DeflateSink& sink,
                    std::string& error);

} // namespace Pack
