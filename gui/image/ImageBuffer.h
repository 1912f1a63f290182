// wxImageBuffer: the decoded pixels of one picture, as the image decoders write them and the toolkit image
// takes them over: a red-green-blue plane and an optional alpha plane, rows top to bottom. Despite its
// prefix it holds no toolkit code; the planes come from the C allocator so that the toolkit image that
// takes them over can free them.
//
//   wxImageBuffer buffer;
//   buffer.setSize(width, height);
//   if (!buffer.allocate(true)) return error;
//   buffer.setPixel(x, y, 0xff336699);
#pragma once

#include <cstdint>

// Sizes a picture of the package may have. Bigger sizes are refused before anything is allocated.
inline constexpr int32_t kMaxImageSide = 8192;
inline constexpr int64_t kMaxImagePixels = int64_t{4096} * 4096;

// True when width x height is a size the decoders accept.
bool isAcceptedImageSize(int64_t width, int64_t height);

class wxImageBuffer {
public:
    wxImageBuffer() = default;
    wxImageBuffer(const wxImageBuffer&) = delete;
    wxImageBuffer& operator=(const wxImageBuffer&) = delete;
    // Frees the planes unless they were handed over.
    virtual ~wxImageBuffer();

    // Stores the size only.
    virtual void setSize(int32_t width, int32_t height);
    // Allocates the planes for the stored size (alpha only when asked), freeing owned planes first.
    // False for a size that is not accepted or when memory ran out; nothing is then allocated.
    virtual bool allocate(bool withAlpha);
    // Frees the planes unless they were handed over.
    virtual void free();
    // 0xAARRGGBB; alpha only when the buffer has an alpha plane. Outside the image: nothing.
    virtual void setPixel(int32_t x, int32_t y, uint32_t argb);
    // Red, green, blue, alpha in 0..1, each times 256, clamped to 0..255 and truncated.
    virtual void setPixelFloat(int32_t x, int32_t y, const float rgba[4]);

    // Gives the planes away (the taker frees them with the C allocator): the buffer keeps pointing at
    // them but no longer frees them.
    void handOver() { handedOver = 1; }
    bool hasData() const { return rgb != nullptr; }

    int32_t width = 0;
    int32_t height = 0;
    uint8_t* rgb = nullptr;
    uint8_t* alpha = nullptr;
    uint8_t handedOver = 0;
};
