#include "tools/pack/ParallelDeflate.h"

#include "tools/pack/ZlibCompress.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr std::size_t kPiece = 32768;

// Noise with runs of text in it, so that deflate finds matches across the pieces' edges.
Bytes mixed(std::size_t size, uint32_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = (i / 4096) % 2 ? uint8_t("a line of text, "[i % 16]) : uint8_t(seed >> 16);
    }
    return bytes;
}

class BufferSources : public Pack::DeflateSources {
public:
    explicit BufferSources(std::vector<Bytes> streams, std::optional<std::size_t> unreadable = {})
        : streams_(std::move(streams)), unreadable_(unreadable) {}
    std::size_t count() const override { return streams_.size(); }
    uint64_t size(std::size_t stream) const override { return streams_[stream].size(); }
    bool read(std::size_t stream, uint64_t offset, std::span<uint8_t> into, std::string& error) const override {
        if (stream == unreadable_) {
            error = "cannot read stream " + std::to_string(stream);
            return false;
        }
        std::copy_n(streams_[stream].begin() + std::ptrdiff_t(offset), into.size(), into.begin());
        return true;
    }
    const Bytes& operator[](std::size_t stream) const { return streams_[stream]; }

private:
    std::vector<Bytes> streams_;
    std::optional<std::size_t> unreadable_;
};

// Keeps every stream and checks that they come whole and in order.
class CollectingSink : public Pack::DeflateSink {
public:
    explicit CollectingSink(std::optional<std::size_t> refuseAt = {}) : refuseAt_(refuseAt) {}
    bool streamBegins(std::size_t stream, std::string& error) override {
        EXPECT_EQ(stream, streams.size());
        if (stream == refuseAt_) {
            error = "the disk is full";
            return false;
        }
        streams.emplace_back();
        return true;
    }
    bool streamBytes(std::span<const uint8_t> bytes, std::string&) override {
        streams.back().insert(streams.back().end(), bytes.begin(), bytes.end());
        return true;
    }
    bool streamEnds(std::size_t stream, uint64_t compressedSize, const MD5::Digest& digest, std::string&) override {
        EXPECT_EQ(stream + 1, streams.size());
        EXPECT_EQ(compressedSize, streams.back().size());
        digests.push_back(digest);
        ++ended;
        return true;
    }
    std::vector<Bytes> streams;
    std::vector<MD5::Digest> digests;
    std::size_t ended = 0;

private:
    std::optional<std::size_t> refuseAt_;
};

Bytes inflated(const Bytes& stream, std::size_t size) {
    Bytes out(size + 1);
    uLongf produced = uLongf(out.size());
    const int result = uncompress(out.data(), &produced, stream.data(), uLong(stream.size()));
    EXPECT_EQ(result, Z_OK);
    out.resize(produced);
    return out;
}

TEST(ParallelDeflate, EveryStreamInflatesToItsOwnBytesWhateverThePiecesAndThreads) {
    const std::vector<std::size_t> sizes{0, 1, kPiece - 1, kPiece, kPiece + 1, 2 * kPiece, 3 * kPiece + 7};
    std::vector<Bytes> streams;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        streams.push_back(mixed(sizes[i], uint32_t(i)));
    const BufferSources sources(streams);
    for (const uint32_t threads : {0u, 3u}) {
        for (const int level : {-1, 0, 1, 9}) {
            SCOPED_TRACE("threads " + std::to_string(threads) + ", level " + std::to_string(level));
            CollectingSink sink;
            std::string error;
            const bool digests = level != 0;
            ASSERT_TRUE(Pack::deflateStreams(sources, {level, threads, kPiece, digests}, sink, error)) << error;
            ASSERT_EQ(sink.streams.size(), sizes.size());
            EXPECT_EQ(sink.ended, sizes.size());
            for (std::size_t i = 0; i < sizes.size(); ++i) {
                EXPECT_EQ(inflated(sink.streams[i], sizes[i]), sources[i]) << "stream of " << sizes[i] << " bytes";
                const MD5::Digest expected = digests ? MD5::digest(std::span<const uint8_t>(sources[i])) : MD5::Digest{};
                EXPECT_EQ(sink.digests[i], expected) << "stream of " << sizes[i] << " bytes";
            }
        }
    }
}

TEST(ParallelDeflate, AStreamOfOnePieceIsZlibsOneCallCompression) {
    const BufferSources sources({mixed(kPiece, 7), Bytes{}});
    CollectingSink sink;
    std::string error;
    ASSERT_TRUE(Pack::deflateStreams(sources, {6, 2, kPiece}, sink, error)) << error;
    for (std::size_t i = 0; i < 2; ++i) {
        Bytes expected;
        ASSERT_TRUE(Pack::zlibCompress(sources[i], 6, expected, error)) << error;
        EXPECT_EQ(sink.streams[i], expected);
    }
}

TEST(ParallelDeflate, PiecesReferBackAcrossTheirEdges) {
    // A block of noise repeated: only matches reaching into the previous piece make it compress.
    const Bytes block = mixed(20000, 3);
    Bytes repeated;
    for (int i = 0; i < 10; ++i)
        repeated.insert(repeated.end(), block.begin(), block.end());
    const BufferSources sources({repeated});
    CollectingSink sink;
    std::string error;
    ASSERT_TRUE(Pack::deflateStreams(sources, {-1, 4, kPiece}, sink, error)) << error;
    EXPECT_LT(sink.streams[0].size(), 2 * block.size()) << "the pieces were compressed as strangers";
    EXPECT_EQ(inflated(sink.streams[0], repeated.size()), repeated);
}

TEST(ParallelDeflate, AFailedReadOrSinkStopsWithItsReason) {
    const std::vector<Bytes> streams{mixed(10, 1), mixed(3 * kPiece, 2), mixed(10, 3), mixed(10, 4)};
    for (const uint32_t threads : {0u, 4u}) {
        CollectingSink sink;
        std::string error;
        EXPECT_FALSE(Pack::deflateStreams(BufferSources(streams, 2), {-1, threads, kPiece}, sink, error));
        EXPECT_EQ(error, "cannot read stream 2");
        EXPECT_EQ(sink.ended, 2u) << "the streams before the failure are whole, none after it begins";

        CollectingSink refusing(1);
        EXPECT_FALSE(Pack::deflateStreams(BufferSources(streams), {-1, threads, kPiece}, refusing, error));
        EXPECT_EQ(error, "the disk is full");
        EXPECT_EQ(refusing.ended, 1u);
    }
    CollectingSink sink;
    std::string error;
    EXPECT_FALSE(Pack::deflateStreams(BufferSources(streams), {10, 0, kPiece}, sink, error));
    EXPECT_EQ(error, "invalid zlib level 10 (0 to 9, or -1 for the default)");
}

} // namespace
