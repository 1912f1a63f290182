/*
 * Turns lists of samples into PNG or JPEG bytes and runs a loader on such bytes. For PNG, each row
 * is packed to the fixture's bit depth and libpng writes the file through a callback into a
 * vector; for JPEG, libjpeg fills a block of its own that is then copied. decodeWith reduces the
 * loader's error record to a plain code and message that tests can compare.
 */
#include "tests/gui/image/ImageFixtures.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <png.h>

namespace {

// libpng calls this repeatedly with pieces of the file, so each piece is appended. The io pointer
// is the vector that encodePng registered with png_set_write_fn.
void appendPng(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

void flushPng(png_structp) {}

int channelsOf(int colourType) {
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
    // A palette pixel is a single index, whatever its colour; the RGB triples are stored apart
    // from the samples.
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    default:
        return 4;
    }
}

// One row packed at the fixture's bit depth (big-endian for 16 bits, high bits first below 8).
std::vector<uint8_t> packRow(const PngFixture& fixture, int y) {
    const int channels = channelsOf(fixture.colourType);
    const int perRow = fixture.width * channels;
    // Two bytes per sample cover the 16-bit case. The row must start zeroed because samples below
    // 8 bits are ORed into shared bytes.
    std::vector<uint8_t> row(size_t(perRow) * 2 + 8, 0);
    for (int i = 0; i < perRow; ++i) {
        const uint16_t value = fixture.samples[size_t(y) * perRow + i];
        if (fixture.bitDepth == 16) {
            row[size_t(i) * 2] = uint8_t(value >> 8);
            row[size_t(i) * 2 + 1] = uint8_t(value);
        } else if (fixture.bitDepth == 8) {
            row[size_t(i)] = uint8_t(value);
        } else {
            // With 2 bits per sample, sample 1 starts at bit 2 and is shifted left by 8 - 2 - 2 =
            // 4, so a value of 3 becomes 0x30. Depths 1, 2 and 4 divide 8, so no sample straddles
            // two bytes.
            const int bit = i * fixture.bitDepth;
            row[size_t(bit / 8)] |= uint8_t(value << (8 - fixture.bitDepth - bit % 8));
        }
    }
    return row;
}

} // namespace

std::vector<uint8_t> encodePng(const PngFixture& fixture) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<std::vector<uint8_t>> rows;
    std::vector<png_bytep> pointers;
    // libpng reports a failure by jumping back to this point; the caller then gets an empty vector
    // rather than half a file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendPng, flushPng);
    png_set_IHDR(png, info, png_uint_32(fixture.width), png_uint_32(fixture.height), fixture.bitDepth,
                 fixture.colourType, fixture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    for (size_t i = 0; i + 2 < fixture.palette.size(); i += 3)
        colours.push_back({fixture.palette[i], fixture.palette[i + 1], fixture.palette[i + 2]});
    if (!colours.empty())
        png_set_PLTE(png, info, colours.data(), int(colours.size()));
    if (!fixture.transparency.empty())
        png_set_tRNS(png, info, fixture.transparency.data(), int(fixture.transparency.size()), nullptr);
    for (int y = 0; y < fixture.height; ++y)
        rows.push_back(packRow(fixture, y));
    for (auto& row : rows)
        pointers.push_back(row.data());
    // libpng stores only the row pointers here, so rows must stay alive and unchanged until
    // png_write_png returns.
    png_set_rows(png, info, pointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> encodeJpeg(int width, int height, int components, const std::vector<uint8_t>& samples,
                                bool progressive) {
    jpeg_compress_struct encoder;
    jpeg_error_mgr errors;
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    // jpeg_mem_dest allocates the block and sets pointer and size for good only when compression
    // finishes. The block is ours to free, after its bytes are copied out.
    unsigned char* block = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&encoder, &block, &size);
    encoder.image_width = JDIMENSION(width);
    encoder.image_height = JDIMENSION(height);
    encoder.input_components = components;
    encoder.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    // The defaults depend on in_color_space, so that is set before; they also reset the quality,
    // so that is set after.
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, 100, TRUE);
    if (progressive)
        jpeg_simple_progression(&encoder);
    jpeg_start_compress(&encoder, TRUE);
    // jpeg_write_scanlines advances next_scanline itself, which is what ends this loop.
    while (encoder.next_scanline < encoder.image_height) {
        JSAMPROW row = const_cast<JSAMPLE*>(&samples[size_t(encoder.next_scanline) * width * components]);
        jpeg_write_scanlines(&encoder, &row, 1);
    }
    jpeg_finish_compress(&encoder);
    std::vector<uint8_t> out(block, block + size);
    jpeg_destroy_compress(&encoder);
    std::free(block);
    return out;
}

Decoded decodeWith(ImageLoaderFunction loader, const std::vector<uint8_t>& bytes, wxImageBuffer& buffer) {
    KUtils::ErrorRecord* error = nullptr;
    loader(error, bytes.data(), bytes.size(), buffer);
    // The message is copied into a std::string here, before the record that holds it is released.
    Decoded decoded{KUtils::getErrorCode(error), error ? error->message : ""};
    KUtils::releaseError(error);
    return decoded;
}
