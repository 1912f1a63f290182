/*
 * Checks ZlibStreamInflater against streams made by zlib's own compress2, both stored and
 * compressed. deflated() makes a stream, and inflateInPieces() plays the caller: it refills the
 * z_stream's input, offers an empty output buffer and calls inflate() until the stream ends, fails
 * or stalls. The Outcome it returns carries the last result, the output and the amount of unread
 * input for the tests to compare.
 */
#include "package/ZlibStreamInflater.h"

#include <string>
#include <vector>

#include "tests/package/PackageTestSupport.h"

#include <gtest/gtest.h>

namespace {

using PackageTest::Bytes;

Bytes deflated(const Bytes& data, int level) {
    // compressBound gives the worst-case size. compress2 takes it as the capacity and overwrites
    // it with the real length, hence the resize below.
    uLongf size = compressBound(uLong(data.size()));
    Bytes stream(size);
    EXPECT_EQ(compress2(stream.data(), &size, data.data(), uLong(data.size()), level), Z_OK);
    stream.resize(size);
    return stream;
}

struct Outcome {
    int result = Z_OK;
    Bytes output;
    uInt leftIn = 0;
};

// Feeds the stream `piece` bytes at a time into an output of `room` bytes at a time, until it ends or fails.
Outcome inflateInPieces(const Bytes& stream, std::size_t piece, std::size_t room) {
    ZlibStreamInflater inflater;
    z_stream& z = inflater.stream();
    Outcome outcome;
    std::size_t fed = 0;
    Bytes out(room);
    // Z_BUF_ERROR means that a call made no progress, which more input may cure. Three in a row
    // count as a stall, so a truncated stream still ends the loop.
    for (int idle = 0; idle < 3;) {
        if (z.avail_in == 0 && fed < stream.size()) {
            const std::size_t count = std::min(piece, stream.size() - fed);
            z.next_in = const_cast<Bytef*>(stream.data() + fed);
            z.avail_in = uInt(count);
            fed += count;
        }
        z.next_out = out.data();
        z.avail_out = uInt(room);
        outcome.result = inflater.inflate();
        // The output restarts at the buffer's front each round, so room less avail_out is what
        // this one call produced.
        outcome.output.insert(outcome.output.end(), out.data(), out.data() + (room - z.avail_out));
        if (outcome.result != Z_OK && outcome.result != Z_BUF_ERROR)
            break;
        idle = outcome.result == Z_BUF_ERROR ? idle + 1 : 0;
    }
    // Input handed over but not consumed, plus input never handed over.
    outcome.leftIn = z.avail_in + uInt(stream.size() - fed);
    return outcome;
}

TEST(ZlibStreamInflater, InflatesStoredAndCompressedStreamsInAnyPieces) {
    const Bytes noise = PackageTest::noise(300000, 3);
    const std::string text(200000, 'a');
    const Bytes lines(text.begin(), text.end());
    for (const int level : {0, 6}) {
        for (const Bytes* data : {&noise, &lines}) {
            const Bytes stream = deflated(*data, level);
            // From one byte in and seven out, which interrupts the header and the check, up to
            // 1048576 bytes, which hold a whole stream at once.
            for (const auto& [piece, room] : {std::pair<std::size_t, std::size_t>{1, 7}, {5, 65536}, {1 << 20, 1 << 20}}) {
                SCOPED_TRACE(std::to_string(level) + " " + std::to_string(piece) + " " + std::to_string(room));
                const Outcome outcome = inflateInPieces(stream, piece, room);
                EXPECT_EQ(outcome.result, Z_STREAM_END);
                EXPECT_TRUE(outcome.output == *data);
            }
        }
    }
}

TEST(ZlibStreamInflater, BytesAfterTheCheckStayInTheInput) {
    Bytes stream = deflated(PackageTest::noise(1000, 1), 0);
    stream.insert(stream.end(), {1, 2, 3});
    const Outcome outcome = inflateInPieces(stream, 1 << 20, 4096);
    EXPECT_EQ(outcome.result, Z_STREAM_END);
    EXPECT_EQ(outcome.leftIn, 3u);
}

TEST(ZlibStreamInflater, DamagedStreamsFail) {
    // Level 0 stores the noise verbatim, so the flip at offset 500 alters data that only the check
    // can catch. That check, an Adler-32, is the last four bytes.
    const Bytes good = deflated(PackageTest::noise(70000, 9), 0);
    struct Case {
        const char* what;
        std::size_t at;
        uint8_t flip;
    };
    for (const Case& damage : {Case{"check", good.size() - 1, 0x01}, Case{"check's first byte", good.size() - 4, 0x80},
                               Case{"data", 500, 0x10}, Case{"method", 0, 0x01}, Case{"header check", 1, 0x01},
                               Case{"preset dictionary", 1, 0x20}, Case{"window beyond 32 KiB", 0, 0x80}}) {
        SCOPED_TRACE(damage.what);
        Bytes stream = good;
        stream[damage.at] ^= damage.flip;
        EXPECT_EQ(inflateInPieces(stream, 4096, 4096).result, Z_DATA_ERROR);
    }
    // Two of the four check bytes are missing, so the result must not be Z_STREAM_END even if all
    // the data came out.
    Bytes cut(good.begin(), good.end() - 2);
    const Outcome outcome = inflateInPieces(cut, 4096, 1 << 20);
    EXPECT_NE(outcome.result, Z_STREAM_END) << "a stream cut within its check never ends";
}

} // namespace
