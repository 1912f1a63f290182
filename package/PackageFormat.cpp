/*
 * Reads and writes the package's little-endian numbers and text fields in byte buffers, and bounds
 * how far compressed data can inflate. The fixed-width functions go through one pair of byte
 * loops, so the result doesn't depend on the host's byte order or on alignment. None of them
 * checks the range: offset plus width has to lie within the buffer.
 */
#include "package/PackageFormat.h"

#include <algorithm>
#include <limits>

namespace PackageFormat {

namespace {

void putLittleEndian(std::span<uint8_t> bytes, std::size_t offset, uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        bytes[offset + i] = uint8_t(value >> (8 * i));
    }
}

uint64_t getLittleEndian(std::span<const uint8_t> bytes, std::size_t offset, std::size_t width) {
    uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        // Widened before the shift, because the upper bytes of an 8-byte field move by up to 56
        // bits.
        value |= uint64_t(bytes[offset + i]) << (8 * i);
    }
    return value;
}

} // namespace

int64_t maxInflatedSize(int64_t compressedSize) {
    if (compressedSize < 0) {
        return 0;
    }
    // Below this limit (compressedSize + 1) * maxDeflateRatio can't overflow; from it on the
    // answer is the largest int64_t. A size of 10 gives 11 * 1032 = 11352.
    constexpr int64_t limit = std::numeric_limits<int64_t>::max() / maxDeflateRatio - 1;
    return compressedSize >= limit ? std::numeric_limits<int64_t>::max() : (compressedSize + 1) * maxDeflateRatio;
}

void putU32(std::span<uint8_t> bytes, std::size_t offset, uint32_t value) {
    putLittleEndian(bytes, offset, value, 4);
}

void putI64(std::span<uint8_t> bytes, std::size_t offset, int64_t value) {
    putLittleEndian(bytes, offset, uint64_t(value), 8);
}

uint32_t getU32(std::span<const uint8_t> bytes, std::size_t offset) {
    return uint32_t(getLittleEndian(bytes, offset, 4));
}

int32_t getI32(std::span<const uint8_t> bytes, std::size_t offset) {
    return int32_t(getU32(bytes, offset));
}

int64_t getI64(std::span<const uint8_t> bytes, std::size_t offset) {
    return int64_t(getLittleEndian(bytes, offset, 8));
}

void appendU32(std::vector<uint8_t>& bytes, uint32_t value) {
    bytes.resize(bytes.size() + 4);
    putU32(bytes, bytes.size() - 4, value);
}

void appendI64(std::vector<uint8_t>& bytes, int64_t value) {
    bytes.resize(bytes.size() + 8);
    putI64(bytes, bytes.size() - 8, value);
}

void append(std::vector<uint8_t>& bytes, std::span<const uint8_t> more) {
    // more must not be a view into bytes itself, as the insertion may move the storage it points
    // to.
    bytes.insert(bytes.end(), more.begin(), more.end());
}

std::string_view textField(std::span<const uint8_t> bytes, std::size_t offset, std::size_t width) {
    const std::span<const uint8_t> field = bytes.subspan(offset, width);
    const auto end = std::find(field.begin(), field.end(), uint8_t(0));
    // The view borrows the record's memory and must not outlive it.
    return std::string_view(reinterpret_cast<const char*>(field.data()), std::size_t(end - field.begin()));
}

bool PackageHeader::magicMatches() const {
    // Compared as the three 32-bit words the format defines.
    return getU32(bytes, 0) == 0x321f72abu && getU32(bytes, 4) == 0x489eb1adu && getU32(bytes, 8) == 0x6bdaf312u;
}

} // namespace PackageFormat
