#include "tools/pack/SolidBlob.h"

#include "package/PackageFormat.h"
#include "tools/pack/ZlibCompress.h"

namespace Pack {

namespace {

// floor(index * total / count) without overflowing 64 bits.
uint64_t stripeStart(uint64_t total, uint32_t count, uint32_t index) {
    return (total / count) * index + (total % count) * index / count;
}

} // namespace

std::size_t stripeFieldPosition(uint32_t index, std::size_t field) {
    return PackageFormat::solidHeaderSize + std::size_t(index) * PackageFormat::stripeDescriptorSize + field;
}

bool writeSolidBlob(std::span<const uint8_t> contents, uint32_t stripeCount, int level, std::vector<uint8_t>& blob,
                    std::string& error) {
    blob.clear();
    if (stripeCount < 1 || stripeCount > PackageFormat::maxStripes) {
        error = "a solid blob has 1 to 256 stripes, not " + std::to_string(stripeCount);
        return false;
    }
    // The installer takes an empty stripe that touches its neighbour for an overlap.
    if (contents.size() < stripeCount) {
        error = "a solid blob of " + std::to_string(contents.size()) + " bytes cannot be cut into " +
                std::to_string(stripeCount) + " stripes";
        return false;
    }
    const std::size_t tableEnd = stripeFieldPosition(stripeCount, 0);
    blob.resize(tableEnd, 0);
    std::copy(PackageFormat::solidMagic.begin(), PackageFormat::solidMagic.end(), blob.begin());
    PackageFormat::putU32(blob, PackageFormat::solidVersionField, PackageFormat::solidVersion);
    PackageFormat::putU32(blob, PackageFormat::solidDateField, PackageFormat::solidDateStamp);
    PackageFormat::putU32(blob, PackageFormat::solidStripeCountField, stripeCount);

    std::vector<uint8_t> stream;
    for (uint32_t i = 0; i < stripeCount; ++i) {
        const uint64_t begin = stripeStart(contents.size(), stripeCount, i);
        const uint64_t end = stripeStart(contents.size(), stripeCount, i + 1);
        if (!zlibCompress(contents.subspan(begin, end - begin), level, stream, error)) {
            error = "stripe " + std::to_string(i) + ": " + error;
            blob.clear();
            return false;
        }
        if (stream.size() > 0xffffffffu) {
            error = "stripe " + std::to_string(i) + " compresses to more than 4 GiB; use more stripes";
            blob.clear();
            return false;
        }
        const int64_t compressedOffset = int64_t(blob.size());
        PackageFormat::putI64(blob, stripeFieldPosition(i, PackageFormat::stripeUncompressedOffset), int64_t(begin));
        PackageFormat::putI64(blob, stripeFieldPosition(i, PackageFormat::stripeUncompressedSize), int64_t(end - begin));
        PackageFormat::putI64(blob, stripeFieldPosition(i, PackageFormat::stripeCompressedOffset), compressedOffset);
        PackageFormat::putI64(blob, stripeFieldPosition(i, PackageFormat::stripeCompressedSize), int64_t(stream.size()));
        PackageFormat::append(blob, stream);
    }
    return true;
}

} // namespace Pack
