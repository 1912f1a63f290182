// Pictures for the decoder tests, encoded in memory with libpng and libjpeg themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gui/image/ImageLoader.h"

struct PngFixture {
    int width = 4;
    int height = 3;
    int colourType = 0;  // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    // Samples row by row, as many per pixel as the colour type has (palette: indices).
    std::vector<uint16_t> samples;
    std::vector<uint8_t> palette;       // RGB triples, for palette pictures
    std::vector<uint8_t> transparency;  // tRNS alphas of the palette entries
};

std::vector<uint8_t> encodePng(const PngFixture& fixture);

// components 1 (grey), 3 (RGB) or 4 (CMYK); samples row by row.
std::vector<uint8_t> encodeJpeg(int width, int height, int components, const std::vector<uint8_t>& samples,
                                bool progressive = false);

// What a loader said: its error code (0 for none) and message.
struct Decoded {
    int32_t code = 0;
    std::string message;
};

using ImageLoaderFunction = KUtils::ErrorRecord* (*)(KUtils::ErrorRecord*&, const uint8_t*, size_t, wxImageBuffer&);
Decoded decodeWith(ImageLoaderFunction loader, const std::vector<uint8_t>& bytes, wxImageBuffer& buffer);
