/*
 * Checks which sizes the buffer accepts, how packed and float colours land in its separate rgb and
 * alpha planes, and who frees those planes. A size is set before each allocate call, and the alpha
 * plane exists only when allocate is passed true.
 */
#include "gui/image/ImageBuffer.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

TEST(ImageBuffer, AllocatesOnlyForAcceptedSizes) {
    const struct {
        int32_t width, height;
        bool allocated;
    } cases[] = {
        {1, 1, true}, {0, 5, false}, {5, -1, false}, {kMaxImageSide, 2, true}, {kMaxImageSide + 1, 1, false},
        {4097, 4096, false},  // more pixels than any picture of a package may have
    };
    for (const auto& c : cases) {
        wxImageBuffer buffer;
        buffer.setSize(c.width, c.height);
        EXPECT_EQ(buffer.allocate(false), c.allocated) << c.width << "x" << c.height;
        EXPECT_EQ(buffer.hasData(), c.allocated);
        EXPECT_EQ(buffer.alpha, nullptr);
    }
}

TEST(ImageBuffer, SetsPixelsInsideOnlyAndConvertsFloats) {
    wxImageBuffer buffer;
    buffer.setSize(2, 2);
    ASSERT_TRUE(buffer.allocate(true));
    // Colours are packed as 0xAARRGGBB. Pixel (1, 1) has index 1 * 2 + 1 = 3, so its rgb bytes
    // start at 9 and its alpha is byte 3.
    buffer.setPixel(1, 1, 0x40a0b0c0u);
    buffer.setPixel(2, 0, 0xffffffffu);   // outside: nothing
    buffer.setPixel(-1, 0, 0xffffffffu);
    EXPECT_EQ(buffer.rgb[9], 0xa0);
    EXPECT_EQ(buffer.rgb[11], 0xc0);
    EXPECT_EQ(buffer.alpha[3], 0x40);
    // Each float is multiplied by 256 and clamped: 0.5 gives 128, 0.25 gives 64 and -3 gives 0.
    const float rgba[4] = {1.0f, 0.5f, -3.0f, 0.25f};
    buffer.setPixelFloat(0, 0, rgba);
    EXPECT_EQ(buffer.rgb[0], 255);  // 256 clamped
    EXPECT_EQ(buffer.rgb[1], 128);
    EXPECT_EQ(buffer.rgb[2], 0);
    EXPECT_EQ(buffer.alpha[0], 64);
}

TEST(ImageBuffer, HandedOverPlanesAreNotFreed) {
    uint8_t* rgb = nullptr;
    {
        wxImageBuffer buffer;
        buffer.setSize(3, 3);
        ASSERT_TRUE(buffer.allocate(false));
        rgb = buffer.rgb;
        buffer.handOver();
        // After handOver this call must neither release the plane nor clear the pointer.
        buffer.free();
        EXPECT_EQ(buffer.rgb, rgb);
    }
    std::free(rgb);  // the taker's to free; a double free would show under the sanitizers
}

} // namespace
