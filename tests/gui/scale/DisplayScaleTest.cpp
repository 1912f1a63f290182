#include "gui/scale/DisplayScale.h"

#include <gtest/gtest.h>

namespace {

// Sets a scale for one test and puts the unmeasured factors back afterwards.
class DisplayScale : public ::testing::Test {
protected:
    void TearDown() override { setDisplayScale(1.0, 1.0); }
};

TEST_F(DisplayScale, LengthsAndFontSizesAreRoundedHalfUpAlsoBelowZero) {
    setDisplayScale(1.5, 0.75);
    const struct {
        int32_t v, length, font;
    } cases[] = {{-10, -15, -7}, {3, 5, 2}, {0, 0, 0}, {1, 2, 1}, {-1, -1, -1}, {16, 24, 12}};
    for (const auto& c : cases) {
        EXPECT_EQ(scaleLength(c.v), c.length) << c.v;
        EXPECT_EQ(scaleFontSize(c.v), c.font) << c.v;
    }
    setDisplayScale(1.0, 1.0);
    EXPECT_EQ(scaleLength(500), 500);
}

TEST_F(DisplayScale, FactorsComeFromTheSampleWidths) {
    EXPECT_DOUBLE_EQ(guiScaleFromSampleWidth(474), 2.0);
    EXPECT_DOUBLE_EQ(guiScaleFromSampleWidth(237), 1.0);
    EXPECT_DOUBLE_EQ(guiScaleFromSampleWidth(200), 1.0);  // never below the nominal sizes
    EXPECT_DOUBLE_EQ(guiScaleFromSampleWidth(0), 1.0);
    EXPECT_DOUBLE_EQ(fontScaleFromSampleWidth(290), 1.0);
    EXPECT_DOUBLE_EQ(fontScaleFromSampleWidth(145), 2.0);
    // A reference font of size 0 measures no width: no scaling instead of a division by zero.
    EXPECT_DOUBLE_EQ(fontScaleFromSampleWidth(0), 1.0);
    EXPECT_DOUBLE_EQ(fontScaleFromSampleWidth(-3), 1.0);
    setDisplayScale(2.0, 1.0);
    EXPECT_EQ(scaleLength(500), 1000);
}

} // namespace
