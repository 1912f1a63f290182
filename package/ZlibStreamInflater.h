// One zlib stream inflated a piece at a time, as zlib's inflate does, with the stream's Adler-32 check
// computed by libdeflate, which is many times faster than zlib's own: zlib inflates the raw deflate data, this
// unit reads the two-byte header before it and compares the four-byte check after it. Stored (level 0)
// packages inflate at memory speed this way.
//
//   ZlibStreamInflater inflater;
//   inflater.stream().next_in = ...; inflater.stream().avail_in = ...;   // next_out, avail_out likewise
//   int result = inflater.inflate();   // Z_OK, Z_STREAM_END, Z_BUF_ERROR, Z_DATA_ERROR, Z_MEM_ERROR
#pragma once

#include <cstdint>
#include <zlib.h>

class ZlibStreamInflater {
public:
    ZlibStreamInflater() = default;
    ~ZlibStreamInflater();
    ZlibStreamInflater(const ZlibStreamInflater&) = delete;
    ZlibStreamInflater& operator=(const ZlibStreamInflater&) = delete;

    // The caller's input and output, as for zlib's inflate.
    z_stream& stream() { return stream_; }
    // Inflates what the input allows into the output. Z_STREAM_END once the check after the deflate data has
    // been read and matches (bytes after it stay in the input); Z_DATA_ERROR for a bad header, damaged data
    // or a check that differs; Z_MEM_ERROR when zlib's state cannot be had; Z_BUF_ERROR when no progress was
    // possible.
    int inflate();

private:
    enum class Phase { Header, Body, Check, Done, Failed };

    // Takes bytes of the header or the check from the input into `gathered_`; true once `wanted` are there.
    bool gather(uint32_t wanted);
    int readHeader();

    z_stream stream_{};
    bool started_ = false;
    Phase phase_ = Phase::Header;
    uint8_t gathered_[4] = {};
    uint32_t gatheredCount_ = 0;
    uint32_t adler_ = 1;
};
