// The drawn progress bar's arithmetic: its skin picture (upper half the empty track with rounded,
// shaded ends; lower half the same track with the shaded fill bar in it), the six slices a paint copies
// from it, and the clamping of range and value.
//
//   std::vector<uint8_t> rgb(size_t(width) * 2 * height * 3);
//   PixelCanvas skin{width, 2 * height, rgb.data()};
//   buildProgressSkin(skin, {parent, back, fore}, radius);
//   for (const SkinPiece& piece : progressPieces(width, height, radius, filled)) ... copy it
#pragma once

#include <cstdint>
#include <vector>

#include "gui/image/PixelRun.h"

struct ProgressSkinColours {
    RgbColour parent;  // the parent's background, outside the rounded ends
    RgbColour back;    // the track
    RgbColour fore;    // the fill
};

// Builds the skin into a canvas of W x 2H (W = canvas width, H = half its height) for corner radius r.
// Bars too small for their radius get a plain track over a plain fill.
void buildProgressSkin(PixelCanvas& skin, const ProgressSkinColours& colours, int32_t radius);

// One copy of a paint: `width` pixels of the slice from (sourceX, sourceY), H rows, to (targetX, 0).
struct SkinPiece {
    int32_t sourceX, sourceY, targetX, width;
};

// The pieces that show a bar of W x H with `filled` fill pixels: six when filled > 1, else only the empty
// track. Pieces of no width are left out.
std::vector<SkinPiece> progressPieces(int32_t width, int32_t height, int32_t radius, int32_t filled);

// The fill width of the drawn bar, value x (W - 2r - 2(r - 1)) / range.
int32_t customProgressFill(int32_t value, int32_t range, int32_t width, int32_t radius);
// The fill width of the flat bar, value x W / range.
int32_t specialProgressFill(int32_t value, int32_t range, int32_t width);

// A range below 1 is taken as 100; a value is kept within 0 .. range.
int32_t progressRange(int32_t range);
int32_t clampProgressValue(int32_t value, int32_t range);
