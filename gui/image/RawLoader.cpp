// The package's raw picture format: a little-endian width and height, then 0xAARRGGBB pixels.
#include "gui/image/ImageLoader.h"

namespace ImageLoader {
namespace {

constexpr uint32_t kRawSideLimit = 6400;

uint32_t readLittleEndian(const uint8_t* bytes) {
    // Put together byte by byte, so neither the host's byte order nor the alignment of the data
    // matters.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

} // namespace

bool LoadRawArray(const uint8_t* data, size_t size, wxImageBuffer& buffer) {
    // Emptied first, so that every early return leaves an empty buffer.
    buffer.setSize(0, 0);
    if (!data || size < 8)
        return false;
    const uint32_t width = readLittleEndian(data);
    const uint32_t height = readLittleEndian(data + 4);
    if (width >= kRawSideLimit || height >= kRawSideLimit)
        return false;
    // Counted in 64 bits; the 2 stands for the two header words. A 100 x 50 picture needs (5000 +
    // 2) x 4 = 20008 bytes, and extra bytes after that are ignored.
    if ((uint64_t{width} * height + 2) * 4 > size)
        return false;
    buffer.setSize(int32_t(width), int32_t(height));
    if (!buffer.allocate(true)) {
        buffer.setSize(0, 0);
        return false;
    }
    const uint8_t* pixel = data + 8;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x, pixel += 4)
            buffer.setPixel(int32_t(x), int32_t(y), readLittleEndian(pixel));
    return true;
}

} // namespace ImageLoader
