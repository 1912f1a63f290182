// Pixel work on the pictures a wizard page shows, on the planes of a decoded picture (red-green-blue,
// and alpha when it has one): a picture with alpha flattened onto the colour under it, and an opaque
// picture kept clear of the light grey that stands for "transparent" where bitmaps are masked.
//
//   flattenOntoColour(rgb, alpha, width * height, RgbColour{255, 255, 255});
//   avoidKeyGrey(rgb, width * height);
#pragma once

#include <cstddef>
#include <cstdint>

#include "gui/image/PixelRun.h"

// The key colour of masked bitmaps, and what a picture's own pixels of that colour become.
inline constexpr RgbColour kKeyGrey{240, 240, 240};
inline constexpr RgbColour kKeyGreyAvoided{241, 241, 241};

// Each pixel becomes its colour x a + `under` x (1 - a), a = alpha / 255, in single precision and
// truncated; the alpha plane is left for the caller to drop (the picture is opaque afterwards).
void flattenOntoColour(uint8_t* rgb, const uint8_t* alpha, size_t pixels, RgbColour under);

// Every pixel of exactly the key grey becomes the grey one step lighter.
void avoidKeyGrey(uint8_t* rgb, size_t pixels);
