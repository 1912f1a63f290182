/*
 * Encodes small pictures of several PNG colour types and bit depths, decodes them with the PNG
 * loader and compares pixels exactly, as the format is lossless. pixelAt joins the buffer's rgb
 * and alpha planes into one value, so a single comparison covers all four channels. Rejected input
 * comes from cutting or altering a valid file, or from chunks assembled by hand where the encoder
 * would need a picture of the claimed size.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include "gui/image/ImageLoader.h"
#include "tests/gui/image/ImageFixtures.h"

namespace {

Decoded decodePng(const std::vector<uint8_t>& bytes, wxImageBuffer& buffer) {
    return decodeWith(ImageLoader::LoadPNGArray, bytes, buffer);
}

// Returns 0xAARRGGBB. A buffer without an alpha plane reads as opaque, so tests that care about
// the plane check the pointer separately.
uint32_t pixelAt(const wxImageBuffer& buffer, int x, int y) {
    const size_t at = size_t(y) * buffer.width + x;
    const uint32_t alpha = buffer.alpha ? buffer.alpha[at] : 0xffu;
    return alpha << 24 | uint32_t(buffer.rgb[at * 3]) << 16 | uint32_t(buffer.rgb[at * 3 + 1]) << 8 |
           buffer.rgb[at * 3 + 2];
}

PngFixture rgbaFixture(int bitDepth, bool interlaced) {
    PngFixture fixture;
    fixture.width = 9;  // more than one Adam7 block across
    fixture.height = 9;
    fixture.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    fixture.bitDepth = bitDepth;
    fixture.interlaced = interlaced;
    const uint16_t top = bitDepth == 16 ? 65535 : 255;
    // Each channel follows its own formula in i, so swapped channels or misplaced pixels show up.
    // With 81 pixels, top - i never drops below 175.
    for (int i = 0; i < fixture.width * fixture.height; ++i)
        fixture.samples.insert(fixture.samples.end(),
                               {uint16_t(i * 3 % (top + 1)), uint16_t(top - i), uint16_t(i * 2), uint16_t(i * 7)});
    return fixture;
}

TEST(PngLoader, GreyPicturesBecomeOpaqueGreyPixels) {
    PngFixture grey;
    grey.samples = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 255};
    // The copy keeps the 4 x 3 size and the grey colour type; only depth and samples change.
    PngFixture twoBit = grey;  // packed samples widen to 8 bits
    twoBit.bitDepth = 2;
    twoBit.samples = {0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 3, 3};
    wxImageBuffer buffer;
    ASSERT_EQ(decodePng(encodePng(grey), buffer).code, 0);
    EXPECT_EQ(buffer.width, 4);
    EXPECT_EQ(buffer.height, 3);
    EXPECT_EQ(buffer.alpha, nullptr);
    EXPECT_EQ(pixelAt(buffer, 1, 0), 0xff0a0a0au);
    EXPECT_EQ(pixelAt(buffer, 3, 2), 0xffffffffu);
    // The buffer still holds the first picture, so this also checks that a second decode replaces
    // it.
    ASSERT_EQ(decodePng(encodePng(twoBit), buffer).code, 0);
    EXPECT_EQ(pixelAt(buffer, 2, 0), 0xffaaaaaau);  // expansion scales 2 of 3 to 170 of 255
}

TEST(PngLoader, PalettePicturesGetTheirColoursAndTransparency) {
    PngFixture palette;
    palette.colourType = PNG_COLOR_TYPE_PALETTE;
    // Three RGB triples: index 0 is red, 1 is green and 2 is blue.
    palette.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255};
    palette.samples = {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2};
    wxImageBuffer opaque;
    ASSERT_EQ(decodePng(encodePng(palette), opaque).code, 0);
    EXPECT_EQ(opaque.alpha, nullptr);
    EXPECT_EQ(pixelAt(opaque, 0, 0), 0xffff0000u);
    EXPECT_EQ(pixelAt(opaque, 2, 0), 0xff0000ffu);

    // One alpha per palette entry: index 1 becomes half-transparent green, 0x8000ff00. Index 2 is
    // fully transparent yet must keep its blue, 0x000000ff.
    palette.transparency = {255, 128, 0};
    wxImageBuffer seeThrough;
    ASSERT_EQ(decodePng(encodePng(palette), seeThrough).code, 0);
    ASSERT_NE(seeThrough.alpha, nullptr);
    EXPECT_EQ(pixelAt(seeThrough, 1, 0), 0x8000ff00u);
    EXPECT_EQ(pixelAt(seeThrough, 2, 0), 0x000000ffu);
}

TEST(PngLoader, InterlacedAndPlainPicturesDecodeAlike) {
    wxImageBuffer plain, interlaced;
    ASSERT_EQ(decodePng(encodePng(rgbaFixture(8, false)), plain).code, 0);
    ASSERT_EQ(decodePng(encodePng(rgbaFixture(8, true)), interlaced).code, 0);
    ASSERT_NE(plain.alpha, nullptr);
    // rgbaFixture gives the same samples for the same arguments, so these are the ones both files
    // were encoded from.
    const PngFixture fixture = rgbaFixture(8, false);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const uint16_t* s = &fixture.samples[size_t(y * 9 + x) * 4];
            // Alpha samples reach 80 * 7 = 560, more than a byte. packRow keeps the low byte and
            // the shift by 24 drops the same upper bits, so 560 (0x230) is 0x30 on both sides.
            const uint32_t expected = uint32_t(s[3]) << 24 | uint32_t(s[0]) << 16 | uint32_t(s[1]) << 8 | s[2];
            EXPECT_EQ(pixelAt(plain, x, y), expected) << x << "," << y;
            EXPECT_EQ(pixelAt(interlaced, x, y), expected) << x << "," << y;
        }
}

TEST(PngLoader, SixteenBitSamplesAreTruncatedToBytesWithAlphaKept) {
    PngFixture deep;
    deep.width = 3;
    deep.height = 1;
    deep.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    deep.bitDepth = 16;
    // Three RGBA pixels. 257 gives 1.004 and so 1, the same as 256; the last alpha, 32767, gives
    // just under 128 and is cut to 127, the 0x7f expected below.
    deep.samples = {65535, 0, 32768, 65535, 256, 257, 1000, 0, 0, 0, 0, 32767};
    wxImageBuffer buffer;
    ASSERT_EQ(decodePng(encodePng(deep), buffer).code, 0);
    ASSERT_NE(buffer.alpha, nullptr);
    // value / 65535 x 256, truncated and clamped: 65535 -> 255, 32768 -> 128, 256 -> 1, 1000 -> 3.
    EXPECT_EQ(pixelAt(buffer, 0, 0), 0xffff0080u);
    EXPECT_EQ(pixelAt(buffer, 1, 0), 0x00010103u);
    EXPECT_EQ(pixelAt(buffer, 2, 0), 0x7f000000u);
}

TEST(PngLoader, GreyWithAlphaIsNotSupported) {
    PngFixture greyAlpha;
    greyAlpha.colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
    // 4 x 3 pixels with two channels each make 24 samples.
    greyAlpha.samples.assign(24, 100);
    wxImageBuffer buffer;
    EXPECT_EQ(decodePng(encodePng(greyAlpha), buffer).code, ImageLoader::kNotSupported);
    EXPECT_FALSE(buffer.hasData());
}

TEST(PngLoader, RejectedDataIsAnErrorWithTheDecodersMessage) {
    const std::vector<uint8_t> whole = encodePng(rgbaFixture(8, true));
    std::vector<uint8_t> truncated(whole.begin(), whole.begin() + long(whole.size() / 2));
    std::vector<uint8_t> damaged = whole;
    // The signature takes 8 bytes, chunk length and type another 8 and the width 4, so byte 20 is
    // the high byte of the height.
    damaged[20] ^= 0x55;  // inside IHDR: its checksum no longer matches
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t code;
        const char* message;
    } cases[] = {
        {"truncated", truncated, ImageLoader::kFormatError, "error in file format: the image data ends early"},
        {"damaged", damaged, ImageLoader::kFormatError, "error in file format: IHDR: CRC error"},
        {"no signature", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0}, ImageLoader::kFormatError, "error in file format"},
        {"signature only", std::vector<uint8_t>(whole.begin(), whole.begin() + 8), ImageLoader::kFormatError,
         "error in file format: the image data ends early"},
    };
    for (const auto& c : cases) {
        wxImageBuffer buffer;
        const Decoded decoded = decodePng(c.bytes, buffer);
        EXPECT_EQ(decoded.code, c.code) << c.name;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test: the message may go on with further text from the decoder.
        EXPECT_EQ(decoded.message.rfind(c.message, 0), 0u) << c.name << ": " << decoded.message;
        EXPECT_FALSE(buffer.hasData()) << c.name;
    }
    // Null data is reported as kNoMemory. The record is inspected directly because Decoded does
    // not carry its source.
    wxImageBuffer buffer;
    KUtils::ErrorRecord* error = nullptr;
    ImageLoader::LoadPNGArray(error, nullptr, 0, buffer);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code, ImageLoader::kNoMemory);
    EXPECT_STREQ(error->message, "Can't read NULL PNG data");
    EXPECT_STREQ(error->source, "ImageLoader::LoadPNGArray");
    KUtils::releaseError(error);
}

// Writes length, type, data and checksum. The length counts the data alone, while the CRC covers
// type and data; both are stored high byte first. type must have at least four characters.
void appendChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    const uint32_t length = uint32_t(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(length >> shift));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    const uint32_t crc = uint32_t(crc32(0, body.data(), uInt(body.size())));
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(crc >> shift));
}

TEST(PngLoader, AHeaderClaimingAHugePictureIsRefusedBeforeAllocating) {
    // Built by hand because encodePng would need samples for every claimed pixel. appendChunk adds
    // matching checksums, so the size is what gets refused: the bytes 0, 1, 0x86, 0xa0 are 100000.
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 100000 x 100000 RGBA, 8 bits: 40 GB of rows if anything believed it.
    appendChunk(bytes, "IHDR", {0, 1, 0x86, 0xa0, 0, 1, 0x86, 0xa0, 8, 6, 0, 0, 0});
    appendChunk(bytes, "IDAT", {0x78, 0x9c, 0x03, 0x00});
    appendChunk(bytes, "IEND", {});
    wxImageBuffer buffer;
    const Decoded decoded = decodePng(bytes, buffer);
    EXPECT_EQ(decoded.code, ImageLoader::kFormatError);
    EXPECT_EQ(decoded.message, "error in file format: an image of 100000 x 100000 pixels is too large");
}

} // namespace
