/*
 * Encodes uniform pictures, decodes them with the JPEG loader and compares pixels within a small
 * tolerance, since the format is lossy. Error codes and messages are compared exactly. Bad input
 * is made by cutting or patching a valid stream, next to bytes that are no JPEG at all and a null
 * pointer.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/image/ImageLoader.h"
#include "tests/gui/image/ImageFixtures.h"

namespace {

Decoded decodeJpeg(const std::vector<uint8_t>& bytes, wxImageBuffer& buffer) {
    return decodeWith(ImageLoader::LoadJPGArray, bytes, buffer);
}

// Repeats one pixel over the whole picture; the length of pixel must match the component count
// given to encodeJpeg, which steps through the samples by it.
std::vector<uint8_t> uniform(int width, int height, std::vector<uint8_t> pixel) {
    std::vector<uint8_t> samples;
    for (int i = 0; i < width * height; ++i)
        samples.insert(samples.end(), pixel.begin(), pixel.end());
    return samples;
}

// Uniform pictures survive JPEG's compression to within a step or two.
void expectNear(const uint8_t* actual, std::vector<int> expected) {
    for (size_t c = 0; c < expected.size(); ++c)
        EXPECT_LE(std::abs(int(actual[c]) - expected[c]), 2) << "channel " << c;
}

TEST(JpegLoader, GreyPicturesGiveOpaqueEqualChannels) {
    wxImageBuffer buffer;
    ASSERT_EQ(decodeJpeg(encodeJpeg(16, 8, 1, uniform(16, 8, {90})), buffer).code, 0);
    EXPECT_EQ(buffer.width, 16);
    EXPECT_EQ(buffer.height, 8);
    EXPECT_EQ(buffer.alpha, nullptr);
    // Pixel (5, 3) starts at byte (3 * 16 + 5) * 3 = 159: a grey source still fills three bytes
    // per pixel.
    const uint8_t* pixel = buffer.rgb + (3 * 16 + 5) * 3;
    EXPECT_EQ(pixel[0], pixel[1]);
    EXPECT_EQ(pixel[1], pixel[2]);
    expectNear(pixel, {90, 90, 90});
}

TEST(JpegLoader, ColourPicturesKeepTheirOrderAndProgressiveOnesDecodeToo) {
    for (bool progressive : {false, true}) {
        wxImageBuffer buffer;
        ASSERT_EQ(decodeJpeg(encodeJpeg(24, 24, 3, uniform(24, 24, {200, 40, 120}), progressive), buffer).code, 0);
        EXPECT_EQ(buffer.alpha, nullptr);
        // The three values lie much further apart than the tolerance of 2, so swapped channels
        // would fail here.
        expectNear(buffer.rgb + (10 * 24 + 10) * 3, {200, 40, 120});
    }
}

TEST(JpegLoader, TheFourthComponentOfACmykPictureBecomesAlpha) {
    wxImageBuffer buffer;
    ASSERT_EQ(decodeJpeg(encodeJpeg(8, 8, 4, uniform(8, 8, {10, 100, 200, 60})), buffer).code, 0);
    ASSERT_NE(buffer.alpha, nullptr);
    // The first three components are expected in rgb as they were encoded, with no conversion from
    // CMYK to RGB. Index 9 is pixel (1, 1) of the 8 wide picture.
    expectNear(buffer.rgb + 9 * 3, {10, 100, 200});
    expectNear(buffer.alpha + 9, {60});
}

TEST(JpegLoader, RejectedDataIsAnErrorWithTheDecodersMessage) {
    const std::vector<uint8_t> whole = encodeJpeg(32, 32, 3, uniform(32, 32, {1, 2, 3}));
    std::vector<uint8_t> truncated(whole.begin(), whole.begin() + long(whole.size() / 2));
    // Two bytes hold just the start-of-image marker, so the data is recognised as a JPEG and then
    // ends.
    std::vector<uint8_t> headerOnly(whole.begin(), whole.begin() + 2);
    std::vector<uint8_t> notJpeg = {'h', 'e', 'l', 'l', 'o'};
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"truncated", truncated, "error in file format: Premature end of input file"},
        {"marker only", headerOnly, "error in file format: Premature end of input file"},
        {"not a JPEG", notJpeg, "error in file format: Not a JPEG file: starts with 0x68 0x65"},
    };
    for (const auto& c : cases) {
        wxImageBuffer buffer;
        const Decoded decoded = decodeJpeg(c.bytes, buffer);
        EXPECT_EQ(decoded.code, ImageLoader::kFormatError) << c.name;
        EXPECT_EQ(decoded.message, c.message) << c.name;
        EXPECT_FALSE(buffer.hasData()) << c.name;
    }
    // Null data has its own code, kNoMemory, instead of the format error. The loader is called
    // directly because decodeWith takes its bytes from a vector.
    wxImageBuffer buffer;
    KUtils::ErrorRecord* error = nullptr;
    ImageLoader::LoadJPGArray(error, nullptr, 0, buffer);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code, ImageLoader::kNoMemory);
    EXPECT_STREQ(error->message, "Can't read NULL JPEG data");
    KUtils::releaseError(error);
}

TEST(JpegLoader, AHeaderClaimingAHugePictureIsRefusedBeforeDecoding) {
    std::vector<uint8_t> bytes = encodeJpeg(8, 8, 1, uniform(8, 8, {0}));
    // From the 0xff of the marker, the height sits at offsets 5 and 6 and the width at 7 and 8,
    // high byte first: 0xea60 is 60000. The loop bound keeps offset 8 inside the data. Only the
    // header changes, so the refusal has to come from the claimed size.
    for (size_t i = 0; i + 8 < bytes.size(); ++i)
        if (bytes[i] == 0xff && bytes[i + 1] == 0xc0) {  // start of frame: length, precision, height, width
            bytes[i + 5] = 0xea;
            bytes[i + 6] = 0x60;
            bytes[i + 7] = 0xea;
            bytes[i + 8] = 0x60;
            break;
        }
    wxImageBuffer buffer;
    const Decoded decoded = decodeJpeg(bytes, buffer);
    EXPECT_EQ(decoded.code, ImageLoader::kFormatError);
    EXPECT_EQ(decoded.message, "error in file format: an image of 60000 x 60000 pixels is too large");
}

} // namespace
