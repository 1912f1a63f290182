// JPEG decoding through libjpeg. The error manager's fatal handler records libjpeg's message and jumps
// back into readJpeg, the frame that set the jump; only libjpeg's C frames and our trivial source
// callbacks lie between, and what lives across the jump is kept in the JpegRead record.
#include "gui/image/ImageLoader.h"

#include <csetjmp>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>

#include "core/Memory.h"

namespace ImageLoader {
namespace {

constexpr const char* kSource = "ImageLoader::LoadJPGArray";

struct JpegRead {
    jpeg_error_mgr errors;  // first: libjpeg hands the handler the manager's address
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
    int32_t code = kFormatError;
    jpeg_decompress_struct decoder;
    jpeg_source_mgr source;
    const uint8_t* data = nullptr;
    size_t size = 0;
    JSAMPLE* line = nullptr;
};

[[noreturn]] void failDecode(j_common_ptr decoder) {
    auto* read = reinterpret_cast<JpegRead*>(decoder->err);
    (*decoder->err->format_message)(decoder, read->message);
    std::longjmp(read->jump, 1);
}

void ignoreMessage(j_common_ptr) {}

void startSource(j_decompress_ptr) {}
void endSource(j_decompress_ptr) {}

// The whole picture is handed over at the start; asking for more means the data ends early.
boolean fillSource(j_decompress_ptr decoder) {
    decoder->err->msg_code = JERR_INPUT_EOF;
    (*decoder->err->error_exit)(reinterpret_cast<j_common_ptr>(decoder));
    return FALSE;
}

void skipSource(j_decompress_ptr decoder, long count) {
    if (count <= 0)
        return;
    jpeg_source_mgr* source = decoder->src;
    const size_t skip = size_t(count) < source->bytes_in_buffer ? size_t(count) : source->bytes_in_buffer;
    source->next_input_byte += skip;
    source->bytes_in_buffer -= skip;
}

// Reads the header, checks the size and starts the decoder. Returns true when scan lines can be read.
bool startJpeg(JpegRead& read) {
    if (setjmp(read.jump))
        return false;
    jpeg_create_decompress(&read.decoder);
    read.source.next_input_byte = read.data;
    read.source.bytes_in_buffer = read.size;
    read.source.init_source = startSource;
    read.source.fill_input_buffer = fillSource;
    read.source.skip_input_data = skipSource;
    read.source.resync_to_restart = jpeg_resync_to_restart;
    read.source.term_source = endSource;
    read.decoder.src = &read.source;
    jpeg_read_header(&read.decoder, TRUE);
    if (!isAcceptedImageSize(read.decoder.image_width, read.decoder.image_height)) {
        std::snprintf(read.message, sizeof read.message, "an image of %u x %u pixels is too large",
                      read.decoder.image_width, read.decoder.image_height);
        return false;
    }
    jpeg_start_decompress(&read.decoder);
    const int components = read.decoder.output_components;
    if (components != 1 && components != 3 && components != 4) {
        std::snprintf(read.message, sizeof read.message, "%d colour components", components);
        return false;
    }
    read.line = static_cast<JSAMPLE*>(KUtils::memAlloc(size_t(read.decoder.output_width) * components));
    if (!read.line) {
        read.code = kNoMemory;
        return false;
    }
    return true;
}

// Decodes every scan line into the buffer. False when the decoder failed on the way.
bool readLines(JpegRead& read, wxImageBuffer& buffer) {
    if (setjmp(read.jump))
        return false;
    const int components = read.decoder.output_components;
    while (read.decoder.output_scanline < read.decoder.output_height) {
        const int32_t y = int32_t(read.decoder.output_scanline);
        JSAMPROW row = read.line;
        jpeg_read_scanlines(&read.decoder, &row, 1);
        for (uint32_t x = 0; x < read.decoder.output_width; ++x) {
            const JSAMPLE* pixel = read.line + size_t(x) * components;
            uint32_t argb;
            if (components == 1)
                argb = 0xff000000u | uint32_t(pixel[0]) * 0x010101u;
            else if (components == 3)
                argb = 0xff000000u | uint32_t(pixel[0]) << 16 | uint32_t(pixel[1]) << 8 | pixel[2];
            else
                argb = uint32_t(pixel[3]) << 24 | uint32_t(pixel[0]) << 16 | uint32_t(pixel[1]) << 8 | pixel[2];
            buffer.setPixel(int32_t(x), y, argb);
        }
    }
    jpeg_finish_decompress(&read.decoder);
    return true;
}

} // namespace

KUtils::ErrorRecord* LoadJPGArray(KUtils::ErrorRecord*& error, const uint8_t* data, size_t size,
                                  wxImageBuffer& buffer) {
    if (!data || size == 0)
        return KUtils::pushError(error, kSource, kNoMemory, "Can't read NULL JPEG data");

    JpegRead read{};  // zeroed, so that destroying a decoder that was never made is harmless
    read.decoder.err = jpeg_std_error(&read.errors);
    read.errors.error_exit = failDecode;
    read.errors.output_message = ignoreMessage;
    read.data = data;
    read.size = size;
    bool decoded = startJpeg(read);
    if (decoded) {
        buffer.setSize(int32_t(read.decoder.output_width), int32_t(read.decoder.output_height));
        if (!buffer.allocate(read.decoder.output_components == 4)) {
            read.code = kNoMemory;
            decoded = false;
        }
    }
    if (decoded && !readLines(read, buffer)) {
        buffer.free();
        buffer.setSize(0, 0);
        decoded = false;
    }
    jpeg_destroy_decompress(&read.decoder);
    KUtils::memFree(read.line);
    if (!decoded)
        return pushImageError(error, kSource, read.code, read.message);
    return nullptr;
}

} // namespace ImageLoader
