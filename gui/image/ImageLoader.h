// ImageLoader: decodes the PNG and JPEG pictures of the installation package from memory into a
// wxImageBuffer, and the package's raw picture format. A picture the decoding library rejects is an error
// chain that carries the library's own message; nothing here ends the program or jumps across C++ frames.
//
//   wxImageBuffer buffer;
//   KUtils::ErrorRecord* error = nullptr;
//   if (ImageLoader::LoadPNGArray(error, bytes, size, buffer)) { ... KUtils::releaseError(error); }
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/ErrorChain.h"
#include "gui/image/ImageBuffer.h"

namespace ImageLoader {

// Codes of the loaders' error records.
enum ImageError : int32_t {
    kNoError = 0,
    kCannotOpen = 1,
    kReadError = 2,
    kFormatError = 3,
    kNoMemory = 4,
    kNotSupported = 5,
    kInternalError = 6,
    kWriteError = 7,
};

// "no error", "cannot open file", ... ; "unknown error" for any other code.
const char* imageErrorText(int32_t code);

// Pushes a record with the code's text, followed by ": " and the detail when there is one.
KUtils::ErrorRecord* pushImageError(KUtils::ErrorRecord*& error, const char* source, int32_t code,
                                    const char* detail);

// Grey, palette, grey-below-8-bit and RGB(A) PNGs, 8 or 16 bits, interlaced or not. Grey with alpha is
// "format is not supported".
KUtils::ErrorRecord* LoadPNGArray(KUtils::ErrorRecord*& error, const uint8_t* data, size_t size,
                                  wxImageBuffer& buffer);

// Baseline and progressive JPEGs of 1, 3 or 4 components (the fourth becomes the alpha plane).
KUtils::ErrorRecord* LoadJPGArray(KUtils::ErrorRecord*& error, const uint8_t* data, size_t size,
                                  wxImageBuffer& buffer);

// The raw format: u32 width, u32 height (little-endian), then width x height u32 pixels 0xAARRGGBB.
// False (and an empty buffer) unless both sides are below 6400 and the data holds every pixel.
bool LoadRawArray(const uint8_t* data, size_t size, wxImageBuffer& buffer);

} // namespace ImageLoader
