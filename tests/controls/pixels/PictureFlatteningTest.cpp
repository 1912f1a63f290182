/*
 * Checks two in-place changes to packed RGB pixels: mixing them onto a colour by a separate alpha
 * array, and moving one exact grey out of the way.
 */
#include "controls/pixels/PictureFlattening.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(PictureFlattening, EachPixelIsMixedOntoTheColourByItsAlpha) {
    // Opaque, transparent, about half (100 x 127 / 255 = 49.8 is truncated to 49), and a fifth.
    std::vector<uint8_t> rgb = {10, 20, 30, 10, 20, 30, 255, 0, 100, 255, 255, 255};
    // For alpha 51 the picture gives 255 x 51 / 255 = 51 and the colour 200 x 204 / 255 = 160,
    // together 211.
    const std::vector<uint8_t> alpha = {255, 0, 128, 51};
    flattenOntoColour(rgb.data(), alpha.data(), 4, RgbColour{200, 100, 0});
    EXPECT_EQ(rgb, (std::vector<uint8_t>{10, 20, 30, 200, 100, 0, 227, 49, 50, 211, 131, 51}));
}

TEST(PictureFlattening, OnlyTheExactKeyGreyIsMadeLighter) {
    // All three channels must be 240 to become 241; a pixel with one differing channel stays.
    std::vector<uint8_t> rgb = {240, 240, 240, 240, 240, 239, 241, 240, 240, 0, 0, 0, 240, 240, 240};
    avoidKeyGrey(rgb.data(), 5);
    EXPECT_EQ(rgb, (std::vector<uint8_t>{241, 241, 241, 240, 240, 239, 241, 240, 240, 0, 0, 0, 241, 241, 241}));
}

} // namespace
