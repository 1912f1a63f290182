#include "tools/pack/PackFormat.h"

namespace Pack::Format {

namespace {

void putLittleEndian(std::span<uint8_t> bytes, std::size_t offset, uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        bytes[offset + i] = uint8_t(value >> (8 * i));
    }
}

uint64_t getLittleEndian(std::span<const uint8_t> bytes, std::size_t offset, std::size_t width) {
    uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value |= uint64_t(bytes[offset + i]) << (8 * i);
    }
    return value;
}

} // namespace

void putU32(std::span<uint8_t> bytes, std::size_t offset, uint32_t value) {
    putLittleEndian(bytes, offset, value, 4);
}

void putI64(std::span<uint8_t> bytes, std::size_t offset, int64_t value) {
    putLittleEndian(bytes, offset, uint64_t(value), 8);
}

uint32_t getU32(std::span<const uint8_t> bytes, std::size_t offset) {
    return uint32_t(getLittleEndian(bytes, offset, 4));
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
    bytes.insert(bytes.end(), more.begin(), more.end());
}

} // namespace Pack::Format
