// PNG decoding through libpng. libpng reports a fatal error by calling our handler, which must not
// return; the handler records the message and jumps back into readPng, the one frame that set the jump.
// Only libpng's C frames and our trivial callbacks lie between, and every value that lives across the
// jump is kept in the PngRead record, so no C++ object is skipped or left half-made.
#include "gui/image/ImageLoader.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <png.h>

#include "core/Memory.h"
#include "core/PBufStream.h"

namespace ImageLoader {
namespace {

constexpr const char* kSource = "ImageLoader::LoadPNGArray";

struct PngRead {
    std::jmp_buf jump;
    char message[256] = {};
    // A jump out of libpng fills in only the message, so the code must already say format error;
    // the other failures overwrite it.
    int32_t code = kFormatError;
    PBufStream* stream = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_infop endInfo = nullptr;
    png_bytep pixels = nullptr;  // every row, one block
    png_bytepp rows = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    int channels = 0;
    int bitDepth = 0;
};

// The message is copied into the record before the jump, since it may live in a libpng frame that
// the jump discards. Longer texts are cut to 255 characters.
[[noreturn]] void failRead(png_structp png, png_const_charp message) {
    auto* read = static_cast<PngRead*>(png_get_error_ptr(png));
    std::snprintf(read->message, sizeof read->message, "%s", message ? message : "");
    std::longjmp(read->jump, 1);
}

// Given to libpng in place of its default handler, which would print warnings to stderr.
void ignoreWarning(png_structp, png_const_charp) {}

void readFromStream(png_structp png, png_bytep target, png_size_t count) {
    auto* read = static_cast<PngRead*>(png_get_error_ptr(png));
    uint32_t got = 0;
    KUtils::ErrorRecord* error = nullptr;
    read->stream->Read(error, target, uint32_t(count), got);
    // The record is released before png_error, which does not return: the jump would skip any
    // release placed after it. A failed read shows up as a short count.
    KUtils::releaseError(error);
    if (got != count)
        png_error(png, "the image data ends early");
}

// Reads the header, checks the size and reads every row. Returns true when the rows are there.
bool readPng(PngRead& read) {
    // setjmp gives 0 at first and 1 when failRead jumps here. The jump target is valid only while
    // this function runs, so the libpng calls that can fail on the data all stay inside it.
    if (setjmp(read.jump))
        return false;
    // No I/O pointer is needed, because readFromStream finds the record through the error pointer.
    png_set_read_fn(read.png, nullptr, readFromStream);
    // LoadPNGArray has already checked the 8 signature bytes and moved the stream past them, so
    // libpng must not look for them again.
    png_set_sig_bytes(read.png, 8);
    png_read_info(read.png, read.info);
    read.width = png_get_image_width(read.png, read.info);
    read.height = png_get_image_height(read.png, read.info);
    // The sides come straight from the file, so they are checked before any memory is sized by
    // them.
    if (!isAcceptedImageSize(read.width, read.height)) {
        std::snprintf(read.message, sizeof read.message, "an image of %u x %u pixels is too large",
                      read.width, read.height);
        return false;
    }
    png_set_packing(read.png);
    // Palette pixels become RGB, grey below 8 bits becomes 8 bits, and a transparency chunk
    // becomes an alpha channel. Grey with such a chunk therefore turns into grey with alpha and
    // ends in the default case below.
    png_set_expand(read.png);
    png_set_interlace_handling(read.png);
    // Must follow the requests above: from here on the colour type, bit depth and row size
    // describe the converted rows, not the ones in the file.
    png_read_update_info(read.png, read.info);
    switch (png_get_color_type(read.png, read.info)) {
    case PNG_COLOR_TYPE_GRAY:
        read.channels = 1;
        break;
    case PNG_COLOR_TYPE_RGB:
        read.channels = 3;
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        read.channels = 4;
        break;
    default:
        read.code = kNotSupported;
        return false;
    }
    read.bitDepth = png_get_bit_depth(read.png, read.info);
    const size_t rowBytes = png_get_rowbytes(read.png, read.info);
    // Both blocks are stored in the record at once, so destroy frees them even when a later libpng
    // call jumps.
    read.pixels = static_cast<png_bytep>(KUtils::memAlloc(rowBytes * read.height));
    read.rows = static_cast<png_bytepp>(KUtils::memAlloc(sizeof(png_bytep) * read.height));
    if (!read.pixels || !read.rows) {
        read.code = kNoMemory;
        return false;
    }
    for (uint32_t y = 0; y < read.height; ++y)
        read.rows[y] = read.pixels + rowBytes * y;
    png_read_image(read.png, read.rows);
    // Reads on to the end chunk, so data cut off after the last row is still an error.
    png_read_end(read.png, read.endInfo);
    return true;
}

// The index counts samples, not bytes. PNG stores 16-bit samples high byte first: 0x12 0x34 gives
// 0x1234.
uint32_t sample(const png_byte* row, size_t index, int bitDepth) {
    if (bitDepth == 16)
        return uint32_t(row[index * 2]) << 8 | row[index * 2 + 1];
    return row[index];
}

void writePixels(const PngRead& read, wxImageBuffer& buffer) {
    const int channels = read.channels;
    for (uint32_t y = 0; y < read.height; ++y) {
        const png_byte* row = read.rows[y];
        for (uint32_t x = 0; x < read.width; ++x) {
            uint32_t value[4] = {};
            for (int c = 0; c < channels; ++c)
                value[c] = sample(row, size_t(x) * channels + c, read.bitDepth);
            // Grey is spread over all three colours: an 8-bit 128 ends up as 0xff808080.
            if (channels == 1)
                value[1] = value[2] = value[0];
            const uint32_t opaque = read.bitDepth == 16 ? 65535 : 255;
            const uint32_t alpha = channels == 4 ? value[3] : opaque;
            // 16-bit samples are handed over as fractions from 0 to 1, which keeps the precision
            // that packing into 8 bits per channel would lose.
            if (read.bitDepth == 16) {
                const float rgba[4] = {value[0] / 65535.0f, value[1] / 65535.0f, value[2] / 65535.0f,
                                       alpha / 65535.0f};
                buffer.setPixelFloat(int32_t(x), int32_t(y), rgba);
            } else {
                buffer.setPixel(int32_t(x), int32_t(y), alpha << 24 | value[0] << 16 | value[1] << 8 | value[2]);
            }
        }
    }
}

// Also used on a half-built record, whose missing members are still null.
void destroy(PngRead& read) {
    png_destroy_read_struct(&read.png, &read.info, &read.endInfo);
    KUtils::memFree(read.rows);
    KUtils::memFree(read.pixels);
}

} // namespace

KUtils::ErrorRecord* LoadPNGArray(KUtils::ErrorRecord*& error, const uint8_t* data, size_t size,
                                  wxImageBuffer& buffer) {
    if (!data || size == 0)
        return KUtils::pushError(error, kSource, kNoMemory, "Can't read NULL PNG data");
    // The length is tested first, because png_sig_cmp reads 8 bytes.
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0)
        return pushImageError(error, kSource, kFormatError, "not a PNG signature");
    // The stream takes its length as an int32_t.
    if (size > size_t(INT32_MAX))
        return pushImageError(error, kSource, kFormatError, "the data is too large");

    PBufStream stream;
    KUtils::ErrorRecord* ignored = nullptr;
    stream.SetBuffer(ignored, const_cast<uint8_t*>(data), int32_t(size));
    stream.Seek(ignored, 8);
    KUtils::releaseError(ignored);

    PngRead read;
    read.stream = &stream;
    // The record is registered as libpng's error pointer, from which both failRead and
    // readFromStream get it back.
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, failRead, ignoreWarning);
    if (read.png) {
        read.info = png_create_info_struct(read.png);
        read.endInfo = png_create_info_struct(read.png);
    }
    if (!read.png || !read.info || !read.endInfo) {
        destroy(read);
        return pushImageError(error, kSource, kInternalError, "cannot create the PNG reader");
    }
    const bool rowsRead = readPng(read);
    if (rowsRead) {
        buffer.setSize(int32_t(read.width), int32_t(read.height));
        if (buffer.allocate(read.channels == 4))
            writePixels(read, buffer);
        else
            read.code = kNoMemory;
    }
    // Comes after writePixels, which still reads the rows. The message is part of the record and
    // outlives this call.
    destroy(read);
    // rowsRead stays true when the buffer could not be allocated, so the buffer is asked as well.
    if (!rowsRead || !buffer.hasData())
        return pushImageError(error, kSource, read.code, read.message);
    return nullptr;
}

} // namespace ImageLoader
