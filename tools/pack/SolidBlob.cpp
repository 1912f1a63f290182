/*
 * Builds a solid blob in memory and offers the same steps singly to writers that stream it. The
 * stripe limits are checked first, then the header is laid out with an empty table, and each
 * stripe's descriptor is filled in once its stream's size is known. The stripe bounds come from
 * one function throughout, so neighbouring stripes meet without gap or overlap.
 */
#include "tools/pack/SolidBlob.h"

#include "package/PackageFormat.h"
#include "tools/pack/ZlibCompress.h"

#include <algorithm>

namespace Pack {

// floor(index * total / count) without overflowing 64 bits.
uint64_t stripeStart(uint64_t total, uint32_t count, uint32_t index) {
    // With total 10, count 4 and index 3 this is 2 * 3 + 2 * 3 / 4 = 7, the same as floor(30 / 4).
    // The remainder is below count, so its product with index fits 64 bits. An index equal to
    // count gives total, which is the end of the last stripe.
    return (total / count) * index + (total % count) * index / count;
}

bool checkStripes(uint64_t total, uint32_t stripeCount, std::string& error) {
    if (stripeCount < 1 || stripeCount > PackageFormat::maxStripes) {
        error = "a solid blob has 1 to 256 stripes, not " + std::to_string(stripeCount);
        return false;
    }
    // The installer takes an empty stripe that touches its neighbour for an overlap.
    if (total < stripeCount) {
        error = "a solid blob of " + std::to_string(total) + " bytes cannot be cut into " +
                std::to_string(stripeCount) + " stripes";
        return false;
    }
    for (uint32_t i = 0; i < stripeCount; ++i) {
        // The installer inflates each stream with 32-bit sizes.
        const uint64_t size = stripeStart(total, stripeCount, i + 1) - stripeStart(total, stripeCount, i);
        if (size > 0xffffffffu) {
            error = "stripe " + std::to_string(i) + ": a single zlib stream cannot hold " + std::to_string(size) +
                    " bytes (at most 4 GiB)";
            return false;
        }
    }
    return true;
}

std::vector<uint8_t> solidHeader(uint32_t stripeCount) {
    // The position of the descriptor after the last one is also the size of header and table.
    std::vector<uint8_t> header(stripeFieldPosition(stripeCount, 0), 0);
    std::copy(PackageFormat::solidMagic.begin(), PackageFormat::solidMagic.end(), header.begin());
    PackageFormat::putU32(header, PackageFormat::solidVersionField, PackageFormat::solidVersion);
    PackageFormat::putU32(header, PackageFormat::solidDateField, PackageFormat::solidDateStamp);
    PackageFormat::putU32(header, PackageFormat::solidStripeCountField, stripeCount);
    return header;
}

void putStripe(std::span<uint8_t> header, uint32_t index, uint64_t uncompressedOffset, uint64_t uncompressedSize,
               uint64_t compressedOffset, uint64_t compressedSize) {
    PackageFormat::putI64(header, stripeFieldPosition(index, PackageFormat::stripeUncompressedOffset), int64_t(uncompressedOffset));
    PackageFormat::putI64(header, stripeFieldPosition(index, PackageFormat::stripeUncompressedSize), int64_t(uncompressedSize));
    PackageFormat::putI64(header, stripeFieldPosition(index, PackageFormat::stripeCompressedOffset), int64_t(compressedOffset));
    PackageFormat::putI64(header, stripeFieldPosition(index, PackageFormat::stripeCompressedSize), int64_t(compressedSize));
}

// Needed besides checkStripes, because zlib makes incompressible data slightly larger: a stripe
// just under 4 GiB can have a stream above it.
bool checkStripeStream(uint32_t index, uint64_t compressedSize, std::string& error) {
    if (compressedSize > 0xffffffffu) {
        error = "stripe " + std::to_string(index) + " compresses to more than 4 GiB; use more stripes";
        return false;
    }
    return true;
}

std::size_t stripeFieldPosition(uint32_t index, std::size_t field) {
    return PackageFormat::solidHeaderSize + std::size_t(index) * PackageFormat::stripeDescriptorSize + field;
}

// On failure blob is left empty and error names the cause. contents must not point into blob,
// which is cleared before contents is read.
bool writeSolidBlob(std::span<const uint8_t> contents, uint32_t stripeCount, int level, std::vector<uint8_t>& blob,
                    std::string& error) {
    blob.clear();
    if (!checkStripes(contents.size(), stripeCount, error)) {
        return false;
    }
    blob = solidHeader(stripeCount);
    std::vector<uint8_t> stream;
    for (uint32_t i = 0; i < stripeCount; ++i) {
        const uint64_t begin = stripeStart(contents.size(), stripeCount, i);
        const uint64_t end = stripeStart(contents.size(), stripeCount, i + 1);
        if (!zlibCompress(contents.subspan(begin, end - begin), level, stream, error)) {
            error = "stripe " + std::to_string(i) + ": " + error;
            blob.clear();
            return false;
        }
        if (!checkStripeStream(i, stream.size(), error)) {
            blob.clear();
            return false;
        }
        // The stream is not appended yet, so blob.size() is the offset where it will begin.
        // Swapping this with the append would record the stream's end instead.
        putStripe(blob, i, begin, end - begin, blob.size(), stream.size());
        PackageFormat::append(blob, stream);
    }
    return true;
}

} // namespace Pack
