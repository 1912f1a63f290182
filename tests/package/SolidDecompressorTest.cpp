/*
 * Builds solid blobs with the pack tool, inflates them, and compares the bytes or the error text
 * with what is expected. The failure cases start from a valid blob and change its header, its
 * stripe table or a stream in place, so that a chosen check of the decompressor is the one that
 * answers. Small helpers read and write a table field of a given stripe, and turn a decompression
 * into either an error text or the inflated bytes.
 */
#include "package/SolidDecompressor.h"

#include "package/PackageFormat.h"
#include "tests/package/PackageTestSupport.h"
#include "tools/pack/SolidBlob.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using PackageTest::Bytes;
using testing::HasSubstr;

// Contents that compress, so that stripes have distinct sizes.
Bytes contents(std::size_t size = 40000) {
    // The noise has a fixed seed, so each run builds the same blob; the repeated byte in every
    // third place is what makes it compress.
    Bytes bytes = PackageTest::noise(size, 7);
    for (std::size_t i = 0; i < size; i += 3)
        bytes[i] = 'x';
    return bytes;
}

Bytes solidBlob(const Bytes& data, uint32_t stripes) {
    Bytes blob;
    std::string error;
    EXPECT_TRUE(Pack::writeSolidBlob(data, stripes, -1, blob, error)) << error;
    return blob;
}

// `which` is the byte position of a field within a stripe's descriptor, such as
// PackageFormat::stripeCompressedSize, not a running number of the field.
int64_t field(const Bytes& blob, uint32_t stripe, std::size_t which) {
    return PackageFormat::getI64(blob, Pack::stripeFieldPosition(stripe, which));
}

void setField(Bytes& blob, uint32_t stripe, std::size_t which, int64_t value) {
    PackageFormat::putI64(blob, Pack::stripeFieldPosition(stripe, which), value);
}

struct Inflated {
    std::string error;
    Bytes bytes;
};

// Gives either an error text or the bytes, never both. A non-null return from decompressData means
// failure, and its error record has to be released here. The check that no output is handed out
// therefore covers every broken blob that the tests below pass in.
Inflated inflate(const Bytes& blob) {
    ZlibSolidDecompressor decompressor;
    KUtils::ErrorRecord* error = nullptr;
    PackageBytes output;
    int64_t size = -1;
    Inflated result;
    if (decompressor.decompressData(error, blob.data(), int64_t(blob.size()), output, size)) {
        PString* text = KUtils::getErrorText(error);
        result.error = PString::text(text);
        PString::release(text);
        KUtils::releaseError(error);
        EXPECT_FALSE(output) << "a failure hands out nothing";
        return result;
    }
    result.bytes.assign(output.get(), output.get() + size);
    return result;
}

TEST(SolidDecompressor, FactoryRecognisesOnlyAValidHeader) {
    const Bytes valid = solidBlob(contents(1000), 2);
    struct Case {
        const char* name;
        std::function<void(Bytes&)> change;
        bool solid;
    };
    // The blob is built with two stripes, yet a count of 256 passes: the factory checks that the
    // count is within 1 to 256, not that a table of that length is present. A missing table is
    // left for decompressData to report.
    const Case cases[] = {
        {"valid", [](Bytes&) {}, true},
        {"19 bytes", [](Bytes& b) { b.resize(19); }, false},
        {"other magic", [](Bytes& b) { b[6] = 'X'; }, false},
        {"version 99", [](Bytes& b) { PackageFormat::putU32(b, PackageFormat::solidVersionField, 99); }, false},
        {"other date", [](Bytes& b) { PackageFormat::putU32(b, PackageFormat::solidDateField, 0x20121112); }, false},
        {"0 stripes", [](Bytes& b) { PackageFormat::putU32(b, PackageFormat::solidStripeCountField, 0); }, false},
        {"257 stripes", [](Bytes& b) { PackageFormat::putU32(b, PackageFormat::solidStripeCountField, 257); }, false},
        {"256 stripes", [](Bytes& b) { PackageFormat::putU32(b, PackageFormat::solidStripeCountField, 256); }, true},
    };
    for (const Case& c : cases) {
        Bytes blob = valid;
        c.change(blob);
        EXPECT_EQ(createSolidDecompressor(blob.data(), int64_t(blob.size())) != nullptr, c.solid) << c.name;
    }
    // A null pointer is refused even though the size given with it would be enough for a header.
    EXPECT_EQ(createSolidDecompressor(nullptr, 100), nullptr);
}

TEST(SolidDecompressor, StripesInflateToTheirPlaces) {
    const Bytes data = contents();
    // Neither 7 nor 256 divides 40000, so stripes of unequal size are covered too, and 256 is the
    // largest count the format takes.
    for (uint32_t stripes : {1u, 2u, 7u, 256u}) {
        const Inflated got = inflate(solidBlob(data, stripes));
        EXPECT_EQ(got.error, "") << stripes;
        EXPECT_EQ(got.bytes, data) << stripes;
    }
    // The reader does not depend on the order of the table.
    Bytes swapped = solidBlob(data, 2);
    for (std::size_t which : {PackageFormat::stripeUncompressedOffset, PackageFormat::stripeUncompressedSize,
                              PackageFormat::stripeCompressedOffset, PackageFormat::stripeCompressedSize}) {
        // Exchanging all four fields swaps the descriptors as a whole while the streams stay where
        // they are. Descriptor 0 then describes the second part of the data, which still has to
        // land behind the first.
        const int64_t first = field(swapped, 0, which);
        setField(swapped, 0, which, field(swapped, 1, which));
        setField(swapped, 1, which, first);
    }
    EXPECT_EQ(inflate(swapped).bytes, data);
}

TEST(SolidDecompressor, BrokenHeadersAndTablesAreNamed) {
    const Bytes valid = solidBlob(contents(), 2);
    // The first stripe starts at 0, so its size is also the offset at which the second begins.
    // Moving either by one byte makes the smallest possible overlap or gap.
    const int64_t firstSize = field(valid, 0, PackageFormat::stripeUncompressedSize);
    // Serves for an offset of kMax - 5, to which a compressed size of 6 or more cannot be added
    // without overflow.
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    struct Case {
        const char* name;
        std::function<void(Bytes&)> change;
        std::string message;
    };
    // The header takes 20 bytes and a descriptor 32, so the table of two stripes ends at 84. A cut
    // at 20 + 32 + 31 = 83 loses its last byte, and a stream said to start at 83 lies inside it.
    // In the gap case the ranges end at 40001 while the sizes still add up to 40000. The number in
    // front of a message is the error code, so the cases pin down the code as well as the text.
    const Case cases[] = {
        {"header cut", [](Bytes& b) { b.resize(19); }, "-11: Could not read the zlib compression header!"},
        {"0 stripes", [](Bytes& b) { PackageFormat::putU32(b, PackageFormat::solidStripeCountField, 0); },
         "-21: Invalid zlib compression header!"},
        {"257 stripes", [](Bytes& b) { PackageFormat::putU32(b, PackageFormat::solidStripeCountField, 257); },
         "-21: Invalid zlib compression header!"},
        {"table cut", [](Bytes& b) { b.resize(20 + 32 + 31); }, "-11: Could not read the thread number info!"},
        {"stream inside the table", [](Bytes& b) { setField(b, 0, PackageFormat::stripeCompressedOffset, 83); },
         "-22: Compressed offset is less than total header size (corrupted header - 0)"},
        {"negative uncompressed offset",
         [](Bytes& b) { setField(b, 0, PackageFormat::stripeUncompressedOffset, -1); },
         "-23: Uncompressed offset is negative (corrupted header - 0)"},
        {"one byte of uncompressed overlap",
         [&](Bytes& b) { setField(b, 0, PackageFormat::stripeUncompressedSize, firstSize + 1); },
         "-24: Overlapping offset/size ranges (corrupted header - 0 1)"},
        {"one byte of compressed overlap",
         [](Bytes& b) {
             // The streams lie back to back, so one byte less puts the start of the second on the
             // last byte of the first.
             setField(b, 1, PackageFormat::stripeCompressedOffset, field(b, 1, PackageFormat::stripeCompressedOffset) - 1);
         },
         "-24: Overlapping offset/size ranges (corrupted header - 0 1)"},
        {"a gap", [&](Bytes& b) { setField(b, 1, PackageFormat::stripeUncompressedOffset, firstSize + 1); },
         "-25: Accounted size (40000) differs from uncompressed size (40001) as reporterd (corrupted header)"},
        {"negative compressed size", [](Bytes& b) { setField(b, 1, PackageFormat::stripeCompressedSize, -1); },
         "-30: Stripe size is negative or its range overflows (corrupted header - 1)"},
        {"negative uncompressed size", [](Bytes& b) { setField(b, 0, PackageFormat::stripeUncompressedSize, -1); },
         "-30: Stripe size is negative or its range overflows (corrupted header - 0)"},
        {"compressed range past the largest number",
         [](Bytes& b) { setField(b, 1, PackageFormat::stripeCompressedOffset, kMax - 5); },
         "-30: Stripe size is negative or its range overflows (corrupted header - 1)"},
        {"more than the blob can inflate to",
         [&](Bytes& b) {
             // Enlarging the last stripe causes no overlap and no gap. The size is far beyond what
             // zlib can reach, as its best ratio is about 1032 to 1, so it has to be refused
             // before memory is asked for.
             setField(b, 1, PackageFormat::stripeUncompressedSize, int64_t(1) << 44);
         },
         "-31: Uncompressed size (" + std::to_string(firstSize + (int64_t(1) << 44)) + ") is more than a blob of"},
        {"stream beyond the blob",
         [](Bytes& b) { setField(b, 1, PackageFormat::stripeCompressedOffset, int64_t(b.size()) + 1); },
         "-27: Decompressor (chunk 1): Seeking compressed offset failed (Error: -12)"},
        {"stream running past the blob",
         [](Bytes& b) {
             // The last stream ends where the blob ends, so a single extra byte is already out of
             // reach.
             setField(b, 1, PackageFormat::stripeCompressedSize,
                      field(b, 1, PackageFormat::stripeCompressedSize) + 1);
         },
         "-28: Decompressor (chunk 1): Reading compressed data failed (Error: -11)"},
        {"stripe inflating to more than its size",
         [&](Bytes& b) {
             // The border between the stripes moves down by one byte: the first gives up a byte
             // and the second takes it. The ranges still cover 40000 bytes without gap or overlap,
             // so the table passes and the mismatch first shows when stripe 0 is inflated.
             setField(b, 0, PackageFormat::stripeUncompressedSize, firstSize - 1);
             setField(b, 1, PackageFormat::stripeUncompressedOffset, firstSize - 1);
             setField(b, 1, PackageFormat::stripeUncompressedSize,
                      field(b, 1, PackageFormat::stripeUncompressedSize) + 1);
         },
         "-29: Decompressor (chunk 0) : Uncompressing data failed (compressed size: "},
        {"stripe inflating to less than its size",
         [&](Bytes& b) {
             // The same shift the other way: stripe 0 now claims one byte more than its stream
             // yields, which must not pass as a success with a byte left unset.
             setField(b, 0, PackageFormat::stripeUncompressedSize, firstSize + 1);
             setField(b, 1, PackageFormat::stripeUncompressedOffset, firstSize + 1);
             setField(b, 1, PackageFormat::stripeUncompressedSize,
                      field(b, 1, PackageFormat::stripeUncompressedSize) - 1);
         },
         "-29: Decompressor (chunk 0) : Uncompressing data failed"},
        {"corrupt stream", [](Bytes& b) { b[std::size_t(field(b, 1, PackageFormat::stripeCompressedOffset)) + 5] ^= 0xff; },
         "chunk 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that no change carries over into the next.
        Bytes blob = valid;
        c.change(blob);
        EXPECT_THAT(inflate(blob).error, HasSubstr(c.message));
    }
}

TEST(SolidDecompressor, StripeFailuresGiveZlibsText) {
    Bytes blob = solidBlob(contents(), 1);
    const int64_t size = field(blob, 0, PackageFormat::stripeUncompressedSize);
    // With a single stripe the table still agrees with itself after the change, so the failure
    // comes from zlib, which finds the output 10 bytes too small; -5 is its Z_BUF_ERROR.
    setField(blob, 0, PackageFormat::stripeUncompressedSize, size - 10);
    EXPECT_THAT(inflate(blob).error, HasSubstr("result: -5, output buffer is not big enough)"));
}

} // namespace
