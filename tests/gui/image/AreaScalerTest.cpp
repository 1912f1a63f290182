#include "gui/image/AreaScaler.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

// One row of grey values through the scaler, back as bytes.
std::vector<int> scaleRow(std::vector<uint8_t> grey, int32_t targetWidth) {
    std::vector<uint8_t> rgb;
    for (uint8_t g : grey)
        rgb.insert(rgb.end(), {g, g, g});
    FloatPixels pixels = toFloatPixels(rgb.data(), nullptr, int32_t(grey.size()), 1);
    ScaleWeightCache cache;
    FloatPixels scaled = downscalePixels(cache, pixels, targetWidth, 1);
    std::vector<uint8_t> out(size_t(scaled.width) * 3);
    fromFloatPixels(scaled, out.data(), nullptr);
    std::vector<int> values;
    for (int32_t x = 0; x < scaled.width; ++x)
        values.push_back(out[size_t(x) * 3]);
    return values;
}

TEST(AreaScaler, RowsAverageToTheExpectedValues) {
    const struct {
        std::vector<uint8_t> source;
        int32_t width;
        std::vector<int> expected;
    } cases[] = {
        // 4 to 2: step 1/3; sources land at 0, 1/3, 2/3, 1. (0 + 60 + 60) / 2 = 60; (30 + 120 + 255) / 2 = 202.5.
        {{0, 90, 180, 255}, 2, {60, 203}},
        // 5 to 3: step 1/2; weights 1.5, 2, 1.5.
        {{0, 100, 200, 100, 0}, 3, {33, 150, 33}},
        // To one pixel: the plain average (115), also for a width of 0.
        {{30, 60, 255}, 1, {115}},
        {{30, 60, 255}, 0, {115}},
        // The same width: unchanged apart from the byte round trip (x 256 / 255, truncated).
        {{0, 1, 128, 255}, 4, {0, 1, 128, 255}},
        // Wider than the source: kept at the source's width.
        {{10, 20}, 5, {10, 20}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scaleRow(c.source, c.width), c.expected) << c.source.size() << " to " << c.width;
}

TEST(AreaScaler, AUniformPictureKeepsItsColourExactly) {
    std::vector<uint8_t> rgb, alpha;
    for (int i = 0; i < 100 * 100; ++i) {
        rgb.insert(rgb.end(), {200, 17, 99});
        alpha.push_back(77);
    }
    FloatPixels pixels = toFloatPixels(rgb.data(), alpha.data(), 100, 100);
    ScaleWeightCache cache;
    FloatPixels scaled = downscalePixels(cache, pixels, 37, 23);
    ASSERT_EQ(scaled.width, 37);
    ASSERT_EQ(scaled.height, 23);
    std::vector<uint8_t> outRgb(37 * 23 * 3), outAlpha(37 * 23);
    fromFloatPixels(scaled, outRgb.data(), outAlpha.data());
    for (int i = 0; i < 37 * 23; ++i) {
        ASSERT_EQ(outRgb[size_t(i) * 3], 200) << i;
        ASSERT_EQ(outRgb[size_t(i) * 3 + 1], 17) << i;
        ASSERT_EQ(outRgb[size_t(i) * 3 + 2], 99) << i;
        ASSERT_EQ(outAlpha[size_t(i)], 77) << i;
    }
}

TEST(AreaScaler, AlphaIsAveragedOnItsOwnAndOnePixelSidesAreCarriedOver) {
    const uint8_t rgb[] = {255, 0, 0, 0, 0, 255};
    const uint8_t alpha[] = {255, 0};
    FloatPixels column = toFloatPixels(rgb, alpha, 1, 2);
    ScaleWeightCache cache;
    FloatPixels scaled = downscalePixels(cache, column, 0, 1);
    ASSERT_EQ(scaled.width, 1);
    ASSERT_EQ(scaled.height, 1);
    uint8_t outRgb[3], outAlpha[1];
    fromFloatPixels(scaled, outRgb, outAlpha);
    // No premultiplication: the transparent blue pixel weighs as much as the opaque red one.
    EXPECT_EQ(outRgb[0], 128);
    EXPECT_EQ(outRgb[2], 128);
    EXPECT_EQ(outAlpha[0], 128);
}

TEST(AreaScaler, WeightTablesAreBuiltOncePerSizePair) {
    ScaleWeightCache cache;
    const std::vector<float>& first = cache.weights(4, 2);
    EXPECT_FLOAT_EQ(first[0], 0.5f);
    EXPECT_FLOAT_EQ(first[1], 0.5f);
    EXPECT_EQ(&cache.weights(4, 2), &first);
    cache.weights(2, 4 / 2);
    cache.weights(5, 3);
    EXPECT_EQ(cache.size(), 3);
    EXPECT_EQ(&cache.weights(4, 2), &first);
}

} // namespace
