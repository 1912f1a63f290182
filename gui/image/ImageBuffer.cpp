/*
 * Owns the colour and alpha planes of a decoded picture until they are handed over. The size is
 * set first, then allocate creates the planes, and pixel writes before that do nothing.
 */
#include "gui/image/ImageBuffer.h"

#include "core/Memory.h"

bool isAcceptedImageSize(int64_t width, int64_t height) {
    // Both limits count: 8192 x 2048 is exactly the pixel maximum and passes, while 8192 x 4096
    // fails although each side is allowed.
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

wxImageBuffer::~wxImageBuffer() {
    wxImageBuffer::free();
}

void wxImageBuffer::setSize(int32_t newWidth, int32_t newHeight) {
    width = newWidth;
    height = newHeight;
}

bool wxImageBuffer::allocate(bool withAlpha) {
    if (!isAcceptedImageSize(width, height))
        return false;
    free();
    // After a hand-over free does nothing, so the pointers are dropped here and the flag is reset
    // to make the new planes owned.
    rgb = nullptr;
    alpha = nullptr;
    handedOver = 0;
    const size_t pixels = size_t(width) * size_t(height);
    rgb = static_cast<uint8_t*>(KUtils::memAlloc(pixels * 3));
    if (rgb && withAlpha)
        alpha = static_cast<uint8_t*>(KUtils::memAlloc(pixels));
    // If only the alpha plane failed, the colour plane is released too.
    if (!rgb || (withAlpha && !alpha)) {
        free();
        return false;
    }
    return true;
}

void wxImageBuffer::free() {
    if (handedOver)
        return;
    KUtils::memFree(rgb);
    KUtils::memFree(alpha);
    rgb = nullptr;
    alpha = nullptr;
}

void wxImageBuffer::setPixel(int32_t x, int32_t y, uint32_t argb) {
    if (!rgb || x < 0 || y < 0 || x >= width || y >= height)
        return;
    const size_t at = size_t(y) * size_t(width) + size_t(x);
    rgb[at * 3] = uint8_t(argb >> 16);
    rgb[at * 3 + 1] = uint8_t(argb >> 8);
    rgb[at * 3 + 2] = uint8_t(argb);
    if (alpha)
        alpha[at] = uint8_t(argb >> 24);
}

namespace {

uint32_t floatToByte(float value) {
    const float scaled = value * 256.0f;
    if (!(scaled > 0.0f))  // also not a number
        return 0;
    return scaled >= 255.0f ? 255 : uint32_t(scaled);
}

} // namespace

// Red 1, green 0.5, blue 0 and alpha 1 pack to 0xffff8000.
void wxImageBuffer::setPixelFloat(int32_t x, int32_t y, const float rgba[4]) {
    setPixel(x, y,
             floatToByte(rgba[3]) << 24 | floatToByte(rgba[0]) << 16 | floatToByte(rgba[1]) << 8 |
                 floatToByte(rgba[2]));
}
