/*
 * Builds raw pictures byte by byte and checks what the loader accepts. The layout is width, height
 * and then one 0xAARRGGBB word per pixel, all 32 bits with the low byte first.
 */
#include <vector>

#include <gtest/gtest.h>

#include "gui/image/ImageLoader.h"

namespace {

void put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(value >> shift));
}

// pixels is independent of width and height, so a test can supply fewer pixels than the header
// claims.
std::vector<uint8_t> raw(uint32_t width, uint32_t height, size_t pixels, uint32_t argb = 0x80112233u) {
    std::vector<uint8_t> out;
    put32(out, width);
    put32(out, height);
    for (size_t i = 0; i < pixels; ++i)
        put32(out, argb);
    return out;
}

TEST(RawLoader, PixelsAreReadWithTheirAlpha) {
    wxImageBuffer buffer;
    ASSERT_TRUE(ImageLoader::LoadRawArray(raw(2, 3, 6).data(), raw(2, 3, 6).size(), buffer));
    EXPECT_EQ(buffer.width, 2);
    EXPECT_EQ(buffer.height, 3);
    ASSERT_NE(buffer.alpha, nullptr);
    // Pixel 5 is the last of the six; 0x80112233 splits into alpha 0x80, red 0x11 and blue 0x33.
    EXPECT_EQ(buffer.rgb[5 * 3], 0x11);
    EXPECT_EQ(buffer.rgb[5 * 3 + 2], 0x33);
    EXPECT_EQ(buffer.alpha[5], 0x80);
}

TEST(RawLoader, SidesOf6400AndShortDataAreRefused) {
    // For 2 x 2, (4 + 2) * 4 = 24 bytes are needed and three pixels give only 20. In the last case
    // the product of the sides would wrap to 1 in 32 bits, and the 12 bytes supplied would then
    // look sufficient.
    const struct {
        uint32_t width, height;
        size_t pixels;
        bool accepted;
    } cases[] = {
        {6399, 1, 6399, true},
        {6400, 1, 6400, false},
        {1, 6400, 6400, false},
        {2, 2, 4, true},
        {2, 2, 3, false},  // (w x h + 2) x 4 bytes are needed: the 8 header bytes and every pixel
        {0xffffffffu, 0xffffffffu, 1, false},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = raw(c.width, c.height, c.pixels);
        wxImageBuffer buffer;
        EXPECT_EQ(ImageLoader::LoadRawArray(bytes.data(), bytes.size(), buffer), c.accepted)
            << c.width << "x" << c.height;
        EXPECT_EQ(buffer.hasData(), c.accepted);
        // A refusal must leave the size at zero too, not just the planes unallocated.
        if (!c.accepted) {
            EXPECT_EQ(buffer.width, 0);
        }
    }
}

} // namespace
