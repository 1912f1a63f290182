/*
 * Checks that encoded bytes decode to the right pixels, that bad input gives an invalid image, and
 * that scaling returns the right size and shares the source where it can. The scaling tests use
 * images of a single colour, so the pixel values can be compared exactly after resampling. The
 * fixture sets the display scale to 1.0 around each test, and the expected sizes depend on it.
 */
#include "gui/ImageDecoding.h"

#include <vector>

#include <gtest/gtest.h>
#include <png.h>

#include "gui/scale/DisplayScale.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/image/ImageFixtures.h"

namespace {

using namespace guitest;

class ImageDecoding : public GuiTest {};

wxImage uniformImage(int width, int height, bool withAlpha) {
    wxImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetRGB(x, y, 200, 100, 50);
    if (withAlpha) {
        // The alpha channel must exist before SetAlpha can write to it.
        image.InitAlpha();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.SetAlpha(x, y, 128);
    }
    return image;
}

TEST_F(ImageDecoding, EncodedBytesBecomeImagesAndBadBytesEmptyOnes) {
    PngFixture png;
    png.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    png.width = 2;
    png.height = 1;
    // Two pixels of four samples; the checks below read the second, the half-transparent blue one.
    png.samples = {255, 0, 0, 255, 0, 0, 255, 64};
    const std::vector<uint8_t> pngBytes = encodePng(png);
    const wxImage fromPng = decodeImage(pngBytes.data(), pngBytes.size());
    ASSERT_TRUE(fromPng.IsOk());
    EXPECT_TRUE(fromPng.HasAlpha());
    EXPECT_EQ(fromPng.GetBlue(1, 0), 255);
    EXPECT_EQ(fromPng.GetAlpha(1, 0), 64);

    const std::vector<uint8_t> samples(8 * 8 * 3, 120);
    const std::vector<uint8_t> jpegBytes = encodeJpeg(8, 8, 3, samples);
    const wxImage fromJpeg = decodeImage(jpegBytes.data(), jpegBytes.size());
    ASSERT_TRUE(fromJpeg.IsOk());
    EXPECT_FALSE(fromJpeg.HasAlpha());
    // JPEG is lossy, so even a flat grey is compared with a tolerance.
    EXPECT_NEAR(fromJpeg.GetRed(4, 4), 120, 2);

    const uint8_t raw[] = {1, 0, 0, 0, 1, 0, 0, 0, 0x33, 0x22, 0x11, 0x80, 0, 0, 0, 0};
    const wxImage fromRaw = decodeImage(raw, sizeof raw);
    ASSERT_TRUE(fromRaw.IsOk());
    EXPECT_EQ(fromRaw.GetRed(0, 0), 0x11);
    EXPECT_EQ(fromRaw.GetAlpha(0, 0), 0x80);

    // A PNG signature and header chunk take 8 + 25 = 33 bytes, so 30 end inside the header.
    std::vector<uint8_t> truncated(pngBytes.begin(), pngBytes.begin() + 30);
    EXPECT_FALSE(decodeImage(truncated.data(), truncated.size()).IsOk());
    std::vector<uint8_t> badJpeg(jpegBytes.begin(), jpegBytes.begin() + 20);
    EXPECT_FALSE(decodeImage(badJpeg.data(), badJpeg.size()).IsOk());
    // A null pointer with a length and real bytes with length 0 both have to give an invalid
    // image.
    EXPECT_FALSE(decodeImage(nullptr, 10).IsOk());
    EXPECT_FALSE(decodeImage(raw, 0).IsOk());
}

TEST_F(ImageDecoding, ScaledImagesAreSharedWithinTwoPixelsAndResampledBeyond) {
    const wxImage source = uniformImage(100, 100, true);
    // For a shared result the source itself comes back, 100 x 100, and the expected size is not
    // read: 99 is close enough to share, 96 is not. One zero side follows from the other; two
    // zeros, or a size above the source, give the source.
    const struct {
        int width, height;
        int expectedWidth, expectedHeight;
        bool shared;
    } cases[] = {
        {-1, -1, 100, 100, true}, {99, 99, 99, 99, true}, {96, 96, 96, 96, false}, {50, 0, 50, 50, false},
        {0, 25, 25, 25, false},   {1, 0, 1, 1, false},    {0, 0, 100, 100, true},  {200, 200, 100, 100, true},
    };
    for (const auto& c : cases) {
        const wxImage scaled = scaledImage(source, c.width, c.height);
        EXPECT_EQ(scaled.GetWidth(), c.shared ? 100 : c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(scaled.GetHeight(), c.shared ? 100 : c.expectedHeight) << c.width << "x" << c.height;
        EXPECT_EQ(scaled.IsSameAs(source), c.shared) << c.width << "x" << c.height;
        EXPECT_TRUE(scaled.HasAlpha());
        EXPECT_EQ(scaled.GetRed(0, 0), 200);  // uniform colours stay exact
        EXPECT_EQ(scaled.GetAlpha(0, 0), 128);
    }
    // Set after the table, whose sizes hold at scale 1.0. Here 20 x 10 becomes 30 x 15.
    setDisplayScale(1.5, 1.5);  // the display scale grows the natural size; the toolkit enlarges
    const wxImage larger = scaledImage(uniformImage(20, 10, false), -1, -1);
    EXPECT_EQ(larger.GetWidth(), 30);
    EXPECT_EQ(larger.GetHeight(), 15);
}

TEST_F(ImageDecoding, ScalingToNothingGivesOnePixel) {
    const wxImage source = uniformImage(10, 1, false);
    wxImage target;
    // Calls downscale directly, because scaledImage takes 0 x 0 as the natural size.
    downscale(processScaleWeights(), target, source, 0, 0);
    ASSERT_TRUE(target.IsOk());
    EXPECT_EQ(target.GetWidth(), 1);
    EXPECT_EQ(target.GetHeight(), 1);
    EXPECT_EQ(target.GetGreen(0, 0), 100);
    const wxImage thin = scaledImage(uniformImage(400, 3, false), 0, 1);  // 400 x 1 / 3 = 133 wide
    EXPECT_EQ(thin.GetWidth(), 133);
    EXPECT_EQ(thin.GetHeight(), 1);
    const wxImage flat = scaledImage(uniformImage(3, 400, false), 1, 0);  // 400 x 1 / 3 = 133 high
    EXPECT_EQ(flat.GetWidth(), 1);
    EXPECT_EQ(flat.GetHeight(), 133);
}

} // namespace
