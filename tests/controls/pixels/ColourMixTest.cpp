/*
 * Checks blending by alpha, mixing and scaling of colours, including rounding down and the upper
 * limit.
 */
#include "controls/pixels/ColourMix.h"

#include <gtest/gtest.h>

namespace {

TEST(ColourMix, ValuesBlendOverTheBackgroundByTheirAlpha) {
    const RgbColour background{10, 20, 30};
    EXPECT_EQ(blendColourValue(0x00ffffffu, background), background);  // alpha 0: the background itself
    EXPECT_EQ(blendColourValue(0xff0000ffu, background), (RgbColour{255, 0, 0}));
    // Alpha 0x80 is 128 of 255, so blue 255 over black gives 128.
    EXPECT_EQ(blendColourValue(0x80ff0000u, (RgbColour{0, 0, 0})), (RgbColour{0, 0, 128}));
    EXPECT_EQ(mixColours({255, 255, 255}, {0, 0, 0}, 0.2f), (RgbColour{51, 51, 51}));
    // 10 * 1.25 is 12.5, and the fraction is dropped.
    EXPECT_EQ(scaleColour({200, 100, 10}, 1.25f), (RgbColour{250, 125, 12}));
    // 220 * 1.25 is 275, which is held at 255.
    EXPECT_EQ(scaleColour({220, 0, 0}, 1.25f), (RgbColour{255, 0, 0}));
}

} // namespace
